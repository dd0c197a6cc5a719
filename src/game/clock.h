// The clock: its hand, turned tick by tick, and the date written under it once a day.
#pragma once

#include <cstdint>

#include "state/game_state.h"

struct HandOffset {
    int dx, dy;
};

// Where the hand points at tick t of a day of ticks_per_day ticks.
HandOffset clock_hand(int32_t t, int16_t ticks_per_day);
// Draws the hand for tick t in the current drawing colour.
void draw_clock_hand(const GameState& g, int32_t t);
// Writes "day.month.year" under the clock.
void draw_date(const GameState& g, int16_t day, int16_t year);
