// The world setup: everything between the start of the game and its first day, in the order of
// its random draws.
#include "game/run_game.h"
#include "platform/platform.h"
#include "screen/text.h"

namespace {

void measure_layout(GameState& g) {
    g.row_height = static_cast<int16_t>(textheight("Ay") + 5);
    g.char_width = static_cast<int16_t>(textwidth("-"));
    g.chart_top = static_cast<int16_t>(g.row_height * 12 + 25);
    g.clock_y = g.chart_top;
    g.clock_x = 371;
    g.topten_x = g.clock_x;
    g.topten_y = static_cast<int16_t>(g.clock_y + g.row_height + 55);
}

void draw_clock_face(const GameState& g) {
    setcolor(12);
    setfillstyle(SOLID_FILL, 4);
    fillellipse(g.clock_x + 20, g.clock_y + 20, 20, 20);
}

}  // namespace

void world_setup(GameState& g, PlayState& play) {
    play.cursor = 0;
    play.chart_scale = 50;

    // The investors' cash and the companies (prices, industries, the player's lucky shares,
    // supplies and the computer investors' lucky shares) join here, then the names.

    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    measure_layout(g);

    // The title and help screens join here; the industry trends follow them, then the fixed
    // labels of the main screen.

    draw_clock_face(g);
    play.year = 2000;
}
