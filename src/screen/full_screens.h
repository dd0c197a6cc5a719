// The texts that frame a game, each in a red box with a light-red frame, in white: the title and
// help screens before play, and the winner box over the main screen at the end.
#pragma once

#include <cstdint>

#include "state/game_state.h"

// The title screen greeting the player (investor 0) by name, a key, the help screen, a key;
// leaves the screen cleared. Returns at once, the screen as it is, when the run must end.
void title_screens(const GameState& g);
// The winner box for investor q (0..9) over the main screen, until "q" is pressed or the run
// must end; the box stays on the screen.
void winner_screen(const GameState& g, int16_t q);
// Blocking reads until a code other than 0: one plain key, or both codes of an extended key.
void wait_for_any_key();
