#include "shell/overlays.h"

#include <string>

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
void box(int left, int top, int right, int bottom) {
    setfillstyle(SOLID_FILL, BLUE);
    bar(left, top, right, bottom);
    setcolor(WHITE);
    rectangle(left, top, right, bottom);
}

// A box across the picture at y with the lines centred in it.
void centred_box(int top, const char* first, const char* second) {
    const int lines = second ? 2 : 1;
    box(0, top, Screen::kWidth - 1, top + 12 + lines * 2 * kLineHeight);
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    text_at((Screen::kWidth - text_width(first)) / 2, top + 10, YELLOW, first);
    if (second)
        text_at((Screen::kWidth - text_width(second)) / 2, top + 10 + 2 * kLineHeight, WHITE,
                second);
}

}  // namespace

void draw_guide(Screen& screen, const SignTexts& texts) {
    initgraph(screen);
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    box(16, 12, Screen::kWidth - 17, Screen::kHeight - 13);
    int y = 22;
    for (size_t i = 0; i < texts.guide_lines; ++i) {
        const GuideLine& line = texts.guide[i];
        switch (line.kind) {
            case GuideLine::heading:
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
    text_at(32, Screen::kHeight - 13 - 6 - kLineHeight, LIGHTGREEN, texts.guide_end);
    restorecrtmode();
}

void draw_pause_sign(Screen& screen, const SignTexts& texts) {
    initgraph(screen);
    centred_box(214, texts.pause, nullptr);
    restorecrtmode();
}

void draw_hint(Screen& screen, const SignTexts& texts) {
    initgraph(screen);
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    const int w = text_width(texts.hint) + 16;
    box(Screen::kWidth - w - 4, 2, Screen::kWidth - 5, 4 + kLineHeight + 4);
    text_at(Screen::kWidth - w + 4, 6, YELLOW, texts.hint);
    restorecrtmode();
}

void draw_end_question(Screen& screen, const SignTexts& texts) {
    initgraph(screen);
    centred_box(200, texts.end_question, texts.end_answers);
    restorecrtmode();
}
