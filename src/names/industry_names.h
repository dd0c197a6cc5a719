// Industry names: a stem and an industry word written together as one compound word
// ("Perunateollisuus", "Kissamafia").
#pragma once

#include "state/game_state.h"

// Fills industry_name for the industries 0..3 in order, two random numbers each.
void make_industry_names(GameState& g);
