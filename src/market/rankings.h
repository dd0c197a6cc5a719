// The rankings: companies by price for the table and the cursor, investors by wealth for the
// top-ten list, and the winner test that reads the wealth the list last showed.
#pragma once

#include <array>
#include <cstdint>

#include "state/game_state.h"

// Company k's row in the company table, 1 (highest price) to 10; equal prices put the higher
// index higher. The ten ranks are always a permutation of 1..10. Counted over all ten prices.
int16_t company_rank(const GameState& g, int16_t k);
// All ten ranks, as company_rank gives them, kept in g.kept: counted afresh only when a price
// differs from the prices they were last counted from.
using CompanyRanks = std::array<int16_t, kCompanies>;
const CompanyRanks& company_ranks(GameState& g);

// Every investor's wealth figure: the player's cash plus portfolio_value (wrapping), a computer
// investor's cash.
using WealthFigures = std::array<int32_t, kInvestors>;
WealthFigures wealth_figures(const GameState& g);
// The rows of these figures (0 = richest; equal figures put the higher index higher), counted
// over all pairs.
using InvestorRows = std::array<int16_t, kInvestors>;
InvestorRows investor_rows(const WealthFigures& wealth);

// Sets investor_row for every investor to the rows of its wealth figures and returns the figures
// it ranked by. The rows are kept in g.kept and counted afresh only when a figure differs from
// the figures they were last counted from.
WealthFigures rank_investors(GameState& g);

// Above this recorded wealth an investor has won.
inline constexpr int32_t kWinningWealth = 100000000;

// Whether investor q's wealth as last drawn in the top-ten list is above kWinningWealth.
bool is_winner(const GameState& g, int16_t q);
