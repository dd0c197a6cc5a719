// One game: the world setup, then the game loop, until Esc, a winner or the end of the run.
#pragma once

#include "state/game_state.h"
#include "state/play_state.h"

void run_game(GameState& g, PlayState& play);

// The two halves, for tests.
void world_setup(GameState& g, PlayState& play);
void game_loop(GameState& g, PlayState& play);
