// The board questions that a majority holder is asked. For now: the daily trigger, with its one
// draw per company per day that the market's order of draws depends on.
#pragma once

#include <cstdint>

#include "state/game_state.h"

// Whether the player holds at least half of company k's supply.
bool is_majority_holder(const GameState& g, int16_t k);

// The daily trigger for company k: one draw, a hit one time in a hundred; a hit for a company
// of which the player is the majority holder owes one more question.
void offer_question(GameState& g, int16_t k);
