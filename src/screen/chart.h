// The price chart of the year: one pixel column per day, one line per company in its colour,
// price 0 on the bottom edge (row 479), chart_scale price units per pixel. When a price outgrows
// the box the drawing so far is squeezed to half its height and the scale doubles.
#pragma once

#include <cstdint>

#include "state/game_state.h"
#include "state/language.h"

// The largest scale the chart reaches: 50 doubled nine times. A tenth doubling does not fit the
// 16-bit scale, so from here on the scale stays and a point above the box is drawn on its top
// edge instead of squeezing the chart.
inline constexpr int16_t kMaxChartScale = 25600;

// Whether the chart frame empties its box first (as each year starts) or draws over the chart.
enum class ChartFrame { keep, clear };
// The box, the month lines and the month letters (those of the language).
void draw_chart_frame(const GameState& g, ChartFrame frame, Language language = Language::finnish);
// Company k's point for day `day` (0..359) at its current price, which is above 0: squeezes the
// chart and doubles chart_scale first when the price is above the box; draws the segment from
// the previous point from day 2 of the year on.
void plot_chart_point(GameState& g, int16_t k, int16_t day, int16_t& chart_scale,
                      Language language = Language::finnish);
// Squeezes the columns drawn so far this year (1 to day + 1) to half height towards the bottom
// edge and halves every company's stored last point likewise.
void chart_halve(GameState& g, int16_t day, Language language = Language::finnish);
