#include "game/run_game.h"

#include "platform/platform.h"

void run_game(GameState& g, PlayState& play) {
    world_setup(g, play);
    // The run may end on the title or help screen (window closed, keys run out).
    if (quit_requested()) return;
    game_loop(g, play);
}
