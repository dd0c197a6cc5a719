// Industry names: a stem and an industry word written together as one compound word
// ("Perunateollisuus", "Kissamafia").
#pragma once

#include <cstddef>

#include "state/game_state.h"
#include "state/language.h"

// Fills industry_name for the industries 0..3 in order, two random numbers each. In English the
// words stand apart ("Potato industry"); the draws are the same.
void make_industry_names(GameState& g, Language language = Language::finnish);

// The two word tables, row by row (a band's word for the suffixes), for the tests that measure
// every name they can form: the stems, then the industry words.
enum class IndustryTable { stems, suffixes };
size_t industry_table_rows(IndustryTable table);
const char* industry_table_word(IndustryTable table, size_t row, Language language);
