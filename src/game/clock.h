// The clock: its hand, turned tick by tick, and the date written under it once a day.
#pragma once

#include <cstdint>

#include "state/game_state.h"

struct HandOffset {
    int dx, dy;
};

// Where the hand points at tick t of a day of ticks_per_day ticks.
HandOffset clock_hand(int32_t t, int16_t ticks_per_day);
// The same, worked out once for each tick and speed and kept (the hand at a tick is the same
// every day of a speed); a tick outside every day (below -2, or beyond the longest day) is worked
// out each time.
HandOffset kept_clock_hand(int32_t t, int16_t ticks_per_day);
// Draws the hand for tick t in the current drawing colour.
void draw_clock_hand(GameState& g, int32_t t);
// A tick's turn of the hand: the hand of tick t - 2 erased in the face's colour (4), the hand of
// tick t drawn in light red (12), which stays the drawing colour. When both are the hand drawn
// last and nothing has been drawn since, the two strokes would change no pixel and are left out.
void turn_clock_hand(GameState& g, int32_t t);
// Writes "day.month.year" under the clock.
void draw_date(const GameState& g, int16_t day, int16_t year);
