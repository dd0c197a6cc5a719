// Company names: one of five shapes put together from word tables, always ending in a legal
// form ("Kouvolan Napa Oy", "Meidän Kosto ja Perse Oyj", "Nappi Ab").
#pragma once

#include "state/game_state.h"

// Fills company_name for the companies 0..9 in order: per company the shape, then one random
// number per word as it is appended, the legal form last.
void make_company_names(GameState& g);
