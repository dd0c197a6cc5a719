// The player's holdings as the game judges them.
#pragma once

#include <cstdint>

#include "state/game_state.h"

// Whether the player holds at least half of company k's supply: such a holder is asked the
// board questions, and the table shows the holding in white.
bool is_majority_holder(const GameState& g, int16_t k);
