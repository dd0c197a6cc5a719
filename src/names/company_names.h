// Company names: one of five shapes put together from word tables, always ending in a legal
// form ("Kouvolan Napa Oy", "Meidän Kosto ja Perse Oyj", "Nappi Ab").
#pragma once

#include <cstddef>

#include "state/game_state.h"

// Fills company_name for the companies 0..9 in order: per company the shape, then one random
// number per word as it is appended, the legal form last.
void make_company_names(GameState& g);

// The word tables, row by row (a band's word for the banded ones), for the tests that measure the
// names they can form. The names are the same in every language.
enum class CompanyTable { whole_names, genitives, nouns, adjectives, connectors, legal_forms };
size_t company_table_rows(CompanyTable table);
const char* company_table_word(CompanyTable table, size_t row);
