// One game: the world setup, then the game loop, until Esc, a winner or the end of the run. The
// language is that of the game's words; the game is the same in every language.
#pragma once

#include "state/game_state.h"
#include "state/language.h"
#include "state/play_state.h"

void run_game_in(GameState& g, PlayState& play, Language language);
// The same in Finnish, as the game always was.
void run_game(GameState& g, PlayState& play);

// The two halves, for tests.
void world_setup(GameState& g, PlayState& play, Language language = Language::finnish);
void game_loop(GameState& g, PlayState& play, Language language = Language::finnish);

// The game loop's steps, for tests and benchmarks. The start of day play.day, before its first
// tick (the question cycle, the market step, the date): false when the game ends there (a
// winner, or the run's end). One tick, a pass of the tick loop at play.tick: false when Esc ended
// the game; after a speed change play.tick is 0 and the rest of the tick is skipped.
bool start_day(GameState& g, PlayState& play, Language language = Language::finnish);
bool play_tick(GameState& g, PlayState& play, Language language = Language::finnish);
