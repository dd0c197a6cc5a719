/*
 * Draws the window's signs, the key guide and the list of kept games into the Screen the caller
 * passes. Most of the drawing functions put their work between initgraph and restorecrtmode; the
 * game list holds a DrawingElsewhere instead. They share the framed box and the text helpers,
 * which turn UTF-8 into CP437 before measuring or drawing. Font and colour are state of the
 * graphics library, so a font has to be set before a width is measured and a colour just before
 * the text it is for.
 */
#include "shell/overlays.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "platform/cp437_text.h"
#include "platform/graphics.h"
#include "screen/text.h"

namespace {

constexpr int kLineHeight = 14;

void text_at(int x, int y, int colour, const char* utf8) {
    setcolor(colour);
    draw_text(static_cast<int16_t>(x), static_cast<int16_t>(y), utf8_to_cp437(utf8).c_str());
}

int text_width(const char* utf8) { return textwidth(utf8_to_cp437(utf8).c_str()); }

// A framed box filled with blue.
void box(const SignArea& a) {
    setfillstyle(SOLID_FILL, BLUE);
    bar(a.left, a.top, a.right, a.bottom);
    // The frame runs along the outermost pixels of the fill, so it has to be drawn after it.
    setcolor(WHITE);
    rectangle(a.left, a.top, a.right, a.bottom);
}

// A box with the lines centred in it, two lines' height apart: a yellow heading, then white and
// light green lines.
void centred_box(const SignArea& a, const char* first, const char* second,
                 const char* third = nullptr) {
    box(a);
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    const int middle = (a.left + a.right + 1) / 2;
    text_at(middle - text_width(first) / 2, a.top + 10, YELLOW, first);
    int y = a.top + 10;
    // A null line is skipped but keeps its place: second stands at top + 38 and third at top + 66,
    // whichever of them is given.
    for (const auto& [line, colour] : {std::pair{second, WHITE}, std::pair{third, LIGHTGREEN}}) {
        y += 2 * kLineHeight;
        if (line) text_at(middle - text_width(line) / 2, y, colour, line);
    }
}

}  // namespace

void draw_guide(Screen& screen, const SignTexts& texts) {
    initgraph(screen);
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    box(kGuideArea);
    int y = kGuideArea.top + 10;
    for (size_t i = 0; i < texts.guide_lines; ++i) {
        const GuideLine& line = texts.guide[i];
        switch (line.kind) {
            case GuideLine::heading:
                // Half a line (7 pixels) parts a heading from the section above it; the first line
                // needs no gap.
                if (i > 0) y += kLineHeight / 2;
                text_at(32, y, YELLOW, line.left);
                break;
            case GuideLine::text: text_at(32, y, WHITE, line.left); break;
            case GuideLine::key:
                text_at(48, y, LIGHTCYAN, line.left);
                text_at(190, y, WHITE, line.right);
                break;
        }
        y += kLineHeight;
    }
    // Placed from the bottom edge, 20 pixels up, whatever y has reached: the guide's lines have to
    // fit above it.
    text_at(32, kGuideArea.bottom - 6 - kLineHeight, LIGHTGREEN, texts.guide_end);
    restorecrtmode();
}

void draw_pause_sign(Screen& screen, const SignTexts& texts) {
    initgraph(screen);
    centred_box(kPauseSignArea, texts.pause, nullptr);
    restorecrtmode();
}

void draw_record_end_sign(Screen& screen, const SignTexts& texts) {
    initgraph(screen);
    centred_box(kRecordEndArea, texts.record_end, nullptr);
    restorecrtmode();
}

void draw_hint(Screen& screen, const SignTexts& texts) {
    initgraph(screen);
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    // 8 pixels of margin on each side of the text: for a text 100 wide the box is 116 wide and the
    // text starts 8 in from its left edge.
    const int w = text_width(texts.hint) + 16;
    box(SignArea{Screen::kWidth - w - 4, 2, Screen::kWidth - 5, 4 + kLineHeight + 4});
    text_at(Screen::kWidth - w + 4, 6, YELLOW, texts.hint);
    restorecrtmode();
}

void draw_end_question(Screen& screen, const SignTexts& texts) {
    initgraph(screen);
    centred_box(kEndQuestionArea, texts.end_question, texts.end_answers);
    restorecrtmode();
}

void draw_offer_sign(Screen& screen, const SignTexts& texts, const char* facts) {
    initgraph(screen);
    centred_box(kOfferArea, texts.offer_heading, facts, texts.offer_keys);
    restorecrtmode();
}

void draw_no_saved_game_sign(Screen& screen, const SignTexts& texts) {
    initgraph(screen);
    centred_box(kNoSavedGameArea, texts.no_saved_game, texts.no_saved_game_keys);
    restorecrtmode();
}

void draw_game_list(Screen& screen, const SignTexts& texts, const std::vector<ListLine>& lines,
                    int chosen, bool asking) {
    // Drawn in play too: the game's screen stays bound as it was.
    const DrawingElsewhere elsewhere(screen);
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    box(kListArea);
    text_at(32, kListArea.top + 8, YELLOW, texts.list_heading);
    if (lines.empty()) text_at(32, kListArea.top + 8 + 2 * kLineHeight, WHITE, texts.list_none);
    // The chosen row is kept near the middle until the list reaches an end. With 50 rows and 20
    // shown, row 30 gives first = 20, and row 48 gives 38, cut to 30. The inner max keeps clamp's
    // upper bound from falling below 0 when the list is short.
    const int rows = static_cast<int>(lines.size());
    const int first =
        std::clamp(chosen - kListRowsShown / 2, 0, std::max(0, rows - kListRowsShown));
    // Five columns for the cells and the sixth for the mark; a new column needs its place here
    // too.
    constexpr int kColumnX[] = {32, 72, 232, 312, 392, 440};
    if (!lines.empty())
        for (size_t c = 0; c < std::size(texts.list_columns); ++c)
            text_at(kColumnX[c], kListArea.top + 8 + kLineHeight, LIGHTCYAN, texts.list_columns[c]);
    for (int i = first; i < rows && i < first + kListRowsShown; ++i) {
        const int y = kListArea.top + 8 + (i - first + 2) * kLineHeight;
        // A chosen outside the rows, such as -1, highlights nothing. The bar covers y - 1 to y +
        // 11, leaving one pixel free before the next row's.
        if (i == chosen) {
            setfillstyle(SOLID_FILL, CYAN);
            bar(kListArea.left + 8, y - 1, kListArea.right - 8, y + kLineHeight - 3);
        }
        const ListLine& line = lines[static_cast<size_t>(i)];
        // Set anew for each row, since drawing a mark changes the colour. The cells go to
        // draw_text unconverted, unlike the mark, so they have to be in CP437 already.
        setcolor(i == chosen ? BLACK : WHITE);
        for (size_t c = 0; c < line.cells.size(); ++c)
            draw_text(static_cast<int16_t>(kColumnX[c]), static_cast<int16_t>(y),
                      line.cells[c].c_str());
        if (line.mark) text_at(kColumnX[5], y, i == chosen ? BLACK : LIGHTGREEN, line.mark);
    }
    const int keys_y = kListArea.bottom - 6 - kLineHeight;
    if (asking)
        text_at(32, keys_y, YELLOW, texts.list_remove_question);
    else
        text_at(32, keys_y, LIGHTGREEN, texts.list_keys);
}
