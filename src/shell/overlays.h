// The window's signs, composed with the game's own text drawing (dotted vowels included) into
// screens of their own that the display lays over the picture (display/overlay.h): colour 0 lets
// the dimmed picture through. Drawn once, before the game binds its screen.
#pragma once

#include "platform/screen.h"
#include "shell/guide_text.h"

// Where the signs cover the picture, corners included; elsewhere it shows through, dimmed.
struct SignArea {
    int left, top, right, bottom;
};
inline constexpr SignArea kGuideArea{16, 12, Screen::kWidth - 17, Screen::kHeight - 13};
inline constexpr SignArea kPauseSignArea{0, 214, Screen::kWidth - 1, 254};
inline constexpr SignArea kEndQuestionArea{0, 200, Screen::kWidth - 1, 268};
inline constexpr SignArea kOfferArea{0, 186, Screen::kWidth - 1, 282};

// The guide: what the game is, and every key of the game, of the window and of the pad.
void draw_guide(Screen& screen, const SignTexts& texts);
// The pause sign: a band across the middle of the picture.
void draw_pause_sign(Screen& screen, const SignTexts& texts);
// The sign at a watched record's end: a band where the pause sign stands.
void draw_record_end_sign(Screen& screen, const SignTexts& texts);
// A first start's hint in fullscreen, where there is no title bar: a small box at the top.
void draw_hint(Screen& screen, const SignTexts& texts);
// The pad's question before the game ends.
void draw_end_question(Screen& screen, const SignTexts& texts);
// The offer of a saved game over the title screen: its heading, what the game came to (UTF-8;
// none when that is not known) and the keys.
void draw_offer_sign(Screen& screen, const SignTexts& texts, const char* facts);
