// The player's controls during play: the key of a tick, the speed, the cursor and trading.
#pragma once

#include <cstdint>

#include "state/game_state.h"

// One key, never waiting: 0 when none, else the key's number (key_number: 256 + the second code
// for an extended key).
int16_t read_key();
// "+" and "-": true when the speed changed (the day's ticks then restart).
bool change_speed(GameState& g, int16_t key);
// Up and down: the cursor moves to the company one rank higher or lower.
void move_cursor(GameState& g, int16_t& cursor, int16_t key);
// Right arrow buys one share of the company under the cursor, left arrow sells one.
void buy_share(GameState& g, int16_t cursor);
void sell_share(GameState& g, int16_t cursor);
