/*
 * Ranks companies and investors by counting, for each one, how many stand below it, with ties
 * settled by index so that no two share a place. company_ranks and rank_investors keep their last
 * answer in g.kept beside the figures it came from, and count again only when those figures
 * differ. The winner test ranks nothing and reads only shown_wealth.
 */
#include "market/rankings.h"

#include "state/arith.h"
#include "state/same.h"

int16_t company_rank(const GameState& g, int16_t k) {
    const int32_t price = g.company_price[static_cast<size_t>(k)];
    int16_t below = 0;
    for (int16_t i = 0; i < kCompanies; ++i) {
        const int32_t other = g.company_price[static_cast<size_t>(i)];
        if (other < price || (i < k && other == price)) ++below;
    }
    // The dearest company has 9 below it and gets 1; the cheapest has none and gets 10.
    return static_cast<int16_t>(10 - below);
}

const CompanyRanks& company_ranks(GameState& g) {
    KeptAnswers& kept = g.kept;
    if (!kept.ranks_counted || !same_values(kept.ranked_price, g.company_price)) {
        for (int16_t k = 0; k < kCompanies; ++k)
            kept.company_rank[static_cast<size_t>(k)] = company_rank(g, k);
        kept.ranked_price = g.company_price;
        kept.ranks_counted = true;
    }
    return kept.company_rank;
}

WealthFigures wealth_figures(const GameState& g) {
    WealthFigures wealth = g.investor_cash;
    wealth[0] = wrap_add(g.investor_cash[0], g.portfolio_value);
    return wealth;
}

InvestorRows investor_rows(const WealthFigures& wealth) {
    InvestorRows rows;
    for (size_t i = 0; i < kInvestors; ++i) {
        int16_t row = 9;
        for (size_t j = 0; j < kInvestors; ++j)
            if (wealth[j] < wealth[i] || (j < i && wealth[j] == wealth[i])) --row;
        rows[i] = row;
    }
    return rows;
}

WealthFigures rank_investors(GameState& g) {
    const WealthFigures wealth = wealth_figures(g);
    KeptAnswers& kept = g.kept;
    if (!kept.rows_counted || !same_values(kept.ranked_wealth, wealth)) {
        kept.investor_row = investor_rows(wealth);
        kept.ranked_wealth = wealth;
        kept.rows_counted = true;
    }
    // Copied on every call, so investor_row is set even when nothing was counted afresh.
    g.investor_row = kept.investor_row;
    return wealth;
}

bool is_winner(const GameState& g, int16_t q) {
    return g.shown_wealth[static_cast<size_t>(q)] > kWinningWealth;
}
