// The window's signs, composed with the game's own text drawing (dotted vowels included) into
// screens of their own that the display lays over the picture (display/overlay.h): colour 0 lets
// the dimmed picture through. Drawn once, before the game binds its screen.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "shell/guide_text.h"

// Where the signs cover the picture, corners included; elsewhere it shows through, dimmed.
struct SignArea {
    int left, top, right, bottom;
};
inline constexpr SignArea kGuideArea{16, 12, Screen::kWidth - 17, Screen::kHeight - 13};
// The pause sign lies over the chart, leaving the company table, the clock and the wealth to read.
inline constexpr SignArea kPauseSignArea{16, 318, 344, 358};
// The sign at a watched record's end lies over the chart too, and over the key line of a winner's
// box, whose key does nothing in a watch.
inline constexpr SignArea kRecordEndArea{4, 360, 356, 398};
inline constexpr SignArea kEndQuestionArea{0, 200, Screen::kWidth - 1, 268};
inline constexpr SignArea kOfferArea{0, 186, Screen::kWidth - 1, 282};
inline constexpr SignArea kNoSavedGameArea{0, 200, Screen::kWidth - 1, 268};

// The guide: what the game is, and every key of the game, of the window and of the pad.
void draw_guide(Screen& screen, const SignTexts& texts);
// The pause sign: a box over the chart, the rest of the picture shown undimmed.
void draw_pause_sign(Screen& screen, const SignTexts& texts);
// The sign at a watched record's end: a box over the chart's foot.
void draw_record_end_sign(Screen& screen, const SignTexts& texts);
// A first start's hint in fullscreen, where there is no title bar: a small box at the top.
void draw_hint(Screen& screen, const SignTexts& texts);
// The pad's question before the game ends.
void draw_end_question(Screen& screen, const SignTexts& texts);
// The offer of a saved game over the title screen: its heading, what the game came to (UTF-8;
// none when that is not known) and the keys.
void draw_offer_sign(Screen& screen, const SignTexts& texts, const char* facts);
// The sign over the title screen where no saved game was found to go on with: a new game begins.
void draw_no_saved_game_sign(Screen& screen, const SignTexts& texts);

// A line of F2's list: its cells in code page 437 (number, started, date, wealth, place) and its
// mark (UTF-8, or null).
struct ListLine {
    std::array<std::string, 5> cells;
    const char* mark = nullptr;
};
inline constexpr SignArea kListArea{16, 12, Screen::kWidth - 17, Screen::kHeight - 13};
// The rows shown at once; a longer list scrolls with the row chosen.
inline constexpr int kListRowsShown = 25;
// The list of kept games over the picture, the row chosen marked, with its heading and keys.
// asking: the keys' line gives way to the question whether to remove the row chosen.
void draw_game_list(Screen& screen, const SignTexts& texts, const std::vector<ListLine>& lines,
                    int chosen, bool asking);
