// The texts that frame a game, each in a red box with a light-red frame, in white: the title and
// help screens before play, and the winner box over the main screen at the end.
#pragma once

#include <cstddef>
#include <cstdint>

#include "screen/text.h"
#include "state/game_state.h"
#include "state/language.h"

// The fixed lines of a screen in one language, and where the screen's box ends on the right.
// The title's first line comes before the player's name; the winner's are its heading and prompt.
enum class FullScreen { title, help, winner, player_won, player_lost };
struct FixedLines {
    const PlacedText<80>* lines = nullptr;
    size_t count = 0;
    int box_right = 0;
};
FixedLines full_screen_lines(FullScreen screen, Language language);

// The title screen greeting the player (investor 0) by name, a key, the help screen, a key;
// leaves the screen cleared. Returns at once, the screen as it is, when the run must end.
void title_screens(const GameState& g, Language language = Language::finnish);
// The winner box for investor q (0..9) over the main screen, until "q" is pressed or the run
// must end; the box stays on the screen.
void winner_screen(const GameState& g, int16_t q, Language language = Language::finnish);
// Blocking reads until a code other than 0: one plain key, or both codes of an extended key.
void wait_for_any_key();
