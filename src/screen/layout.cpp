/*
 * Derives the font-dependent places from the selected font, row_height first because the others
 * build on it.
 */
#include "screen/layout.h"

#include "platform/platform.h"

void measure_layout(GameState& g) {
    g.row_height = static_cast<int16_t>(textheight("Ay") + 5);
    g.char_width = static_cast<int16_t>(textwidth("-"));
    // A text height of 8 gives rows of 13 and a top of 13 * 12 + 25 = 181.
    g.chart_top = static_cast<int16_t>(g.row_height * kChartTopRows + kTableTop);
    g.clock_y = g.chart_top;
    g.clock_x = kClockX;
    g.topten_x = g.clock_x;
    g.topten_y = static_cast<int16_t>(g.clock_y + g.row_height + kToptenBelowClock);
}
