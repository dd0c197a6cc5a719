// The clock: its face, its hand, turned tick by tick, and the date written under it once a day.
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

// A red disc with a light-red rim; nothing redraws it, the hand turns on it.
void draw_clock_face(const GameState& g);
// The hand for tick t in the face's colour, which rubs it out.
void erase_clock_hand(GameState& g, int32_t t);
// The hand for tick t in light red, which stays the drawing colour.
void draw_clock_hand(GameState& g, int32_t t);
// A tick's turn of the hand: the hand of tick t - 2 erased, the hand of tick t drawn, light red
// left as the drawing colour. When both are the hand drawn last and nothing has been drawn
// since, the two strokes would change no pixel and are left out.
void turn_clock_hand(GameState& g, int32_t t);
// Writes "day.month.year" under the clock.
void draw_date(const GameState& g, int16_t day, int16_t year);
