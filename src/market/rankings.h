// The rankings: companies by price for the table and the cursor.
#pragma once

#include <cstdint>

#include "state/game_state.h"

// Company k's row in the company table, 1 (highest price) to 10; equal prices put the higher
// index higher. The ten ranks are always a permutation of 1..10.
int16_t company_rank(const GameState& g, int16_t k);
