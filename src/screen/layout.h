// The main screen's places, all in one page. The fixed ones are the constants below; the ones
// that follow the game font (the row height, and the chart, clock and top ten below the table)
// are measured once by measure_layout into GameState. Fills that reach the right edge end at
// x = 640, one past the screen, where clipping stops them.
#pragma once

#include "state/game_state.h"

// A field of a row: its cell from left to right, both included, and where its text starts.
struct Column {
    int left, right, text_x;
};

// The header row, from y = 0 to row_height: three fields, each its label and its number.
inline constexpr Column kCashField{0, 179, 1};
inline constexpr Column kPortfolioField{180, 359, 180};
inline constexpr Column kTotalField{360, 640, 360};
inline constexpr int kHeaderTextY = 1;
// The question banner takes the whole header row, its text where the header's starts.
inline constexpr Column kBanner{0, 640, 1};

// The company table. Its column titles stand at y = kTableTop; row r (1..10) runs from
// r * row_height + kTableTop to (r + 1) * row_height + kTableTop - 1.
inline constexpr int kTableTop = 25;
inline constexpr Column kNameColumn{0, 319, 1};
inline constexpr Column kPriceColumn{320, 399, 320};
inline constexpr Column kHoldingsColumn{400, 469, 400};
inline constexpr Column kIndustryColumn{470, 640, 470};
// In the holdings cell "held/supply": the slash and the supply this many character widths in.
inline constexpr int kSlashChars = 3;
inline constexpr int kSupplyChars = 4;

// The top-ten list: its title at (topten_x, topten_y), investor row p (0..9) from
// (p + 1) * row_height + topten_y on; the name from topten_x, the wealth in its own cell.
inline constexpr Column kToptenWealth{585, 640, 585};
inline constexpr int kToptenNameRight = kToptenWealth.left - 1;
// The top-ten title's distance from clock_y, less one row.
inline constexpr int kToptenBelowClock = 55;

// The clock: a disc of this radius whose bounding box starts at (clock_x, clock_y), so its
// centre lies a radius right of and below that corner.
inline constexpr int kClockX = 371;
inline constexpr int kClockRadius = 20;
// The date under the clock: its text at kDateTop below clock_y, its cell kDateWidth wide and
// down to kDateBottom + row_height below clock_y.
inline constexpr int kDateTop = 42;
inline constexpr int kDateWidth = 57;
inline constexpr int kDateBottom = 40;

// The chart box, from chart_top to the row of price 0; day d's column is kChartLeft + d. Its
// top is where table row kChartTopRows would start: one empty row below the table's last.
inline constexpr int kChartTopRows = 12;
inline constexpr int kChartLeft = 1;
inline constexpr int kChartRight = 361;
inline constexpr int kChartBottom = 479;
// A month line every kMonthStep columns, its letter kMonthLetterX in from the line, above the
// box (kMonthLetterDrop below the row over chart_top).
inline constexpr int kMonthStep = 30;
inline constexpr int kMonthLetterX = 12;
inline constexpr int kMonthLetterDrop = 3;

inline int clock_centre_x(const GameState& g) { return g.clock_x + kClockRadius; }
inline int clock_centre_y(const GameState& g) { return g.clock_y + kClockRadius; }

// Measures the font-dependent places; the game font must be selected first.
void measure_layout(GameState& g);
