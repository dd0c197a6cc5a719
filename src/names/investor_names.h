// Investor names: a whole name, or a first name and a surname, sometimes with a nickname in
// apostrophes between them ("Ameeba", "Hanna Pulkkinen", "Tero 'Pörssihai' Virtanen").
// Investor 0 is the player, who gets a generated name like everybody else.
#pragma once

#include "state/game_state.h"

// Fills investor_name for the investors 0..9 in order: per investor the shape, then one random
// number per part as it is appended.
void make_investor_names(GameState& g);
