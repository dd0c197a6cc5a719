// The panels of the main screen: the fixed labels, and the three that change during play: the
// header (cash, portfolio, total) or the question banner over it, the company table sorted by
// price with the cursor row, and the top-ten investors. Each of the three redraws a field only
// when its value or its place differs from the caches in GameState (the shown_* fields), so a
// refresh in which nothing changed draws nothing.
#pragma once

#include <cstdint>

#include "state/game_state.h"
#include "state/language.h"

// The words of the main screen in one language: the header's labels, the company table's column
// titles (name, industry, price, holdings) and the top-ten list's title.
struct PanelWords {
    const char* cash;
    const char* portfolio;
    const char* total;
    const char* column_titles[4];
    const char* topten_title;
};
PanelWords panel_words(Language language);

// The column titles of the company table and the title of the top-ten list, drawn once.
void draw_fixed_labels(const GameState& g, Language language = Language::finnish);
// The red banner over the header row: the question itself, or on days 4-7, 12-15, ... of the
// year the line that names the asker.
void draw_question_banner(const GameState& g, int16_t day);
// The header row, unless a question banner holds it; kQuestionAnswered forces all three fields
// and every call without a pending question leaves question_state at kQuestionNone.
void draw_header(GameState& g, Language language = Language::finnish);
// The company table, each company on the row of its price rank; `cursor` is the company index
// whose row has the blue background.
void draw_company_table(GameState& g, int16_t cursor);
// Ranks the investors by wealth and redraws the rows of the top-ten list that changed; records
// each figure drawn in shown_wealth, which the winner test reads.
void refresh_topten(GameState& g);
