#include "game/run_game.h"

#include "platform/platform.h"

void run_game_in(GameState& g, PlayState& play, Language language) {
    world_setup(g, play, language);
    // The run may end on the title or help screen (window closed, keys run out).
    if (quit_requested()) return;
    game_loop(g, play, language);
}

void run_game(GameState& g, PlayState& play) { run_game_in(g, play, Language::finnish); }
