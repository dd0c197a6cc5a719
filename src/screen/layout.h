// The layout metrics of the main screen, measured once from the game font (which must be
// selected first): row height, column width, and the places of the chart, clock and top ten.
#pragma once

#include "state/game_state.h"

void measure_layout(GameState& g);
