// The player's controls during play: the key of a tick, the speed, the cursor and trading.
#pragma once

#include <cstdint>

#include "state/game_state.h"

inline constexpr int16_t kKeyCodeEsc = 27;
inline constexpr int16_t kKeyCodePlus = 43;
inline constexpr int16_t kKeyCodeMinus = 45;
inline constexpr int16_t kKeyCodeUp = 256 + 72;
inline constexpr int16_t kKeyCodeLeft = 256 + 75;
inline constexpr int16_t kKeyCodeRight = 256 + 77;
inline constexpr int16_t kKeyCodeDown = 256 + 80;

// One key, never waiting: 0 when none, 256 + the second code for an extended key.
int16_t read_key();
// "+" and "-": true when the speed changed (the day's ticks then restart).
bool change_speed(GameState& g, int16_t key);
// Up and down: the cursor moves to the company one rank higher or lower.
void move_cursor(GameState& g, int16_t& cursor, int16_t key);
// Right arrow buys one share of the company under the cursor, left arrow sells one.
void buy_share(GameState& g, int16_t cursor);
void sell_share(GameState& g, int16_t cursor);
