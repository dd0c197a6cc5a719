// The three panels of the main screen that change during play: the header (cash, portfolio,
// total), the company table sorted by price with the cursor row, and the top-ten investors.
// Each redraws a field only when its value or its place differs from the caches in GameState
// (the shown_* fields), so a refresh in which nothing changed draws nothing.
#pragma once

#include <cstdint>

#include "state/game_state.h"

// The header row, unless a question banner holds it; kQuestionAnswered forces all three fields
// and every call without a pending question leaves question_state at kQuestionNone.
void draw_header(GameState& g);
// The company table, each company on the row of its price rank; `cursor` is the company index
// whose row has the blue background.
void draw_company_table(GameState& g, int16_t cursor);
// Ranks the investors by wealth and redraws the rows of the top-ten list that changed; records
// each figure drawn in shown_wealth, which the winner test reads.
void refresh_topten(GameState& g);
