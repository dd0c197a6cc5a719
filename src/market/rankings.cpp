#include "market/rankings.h"

#include "state/arith.h"

int16_t company_rank(const GameState& g, int16_t k) {
    const int32_t price = g.company_price[static_cast<size_t>(k)];
    int16_t below = 0;
    for (int16_t i = 0; i < kCompanies; ++i) {
        const int32_t other = g.company_price[static_cast<size_t>(i)];
        if (other < price || (i < k && other == price)) ++below;
    }
    return static_cast<int16_t>(10 - below);
}

WealthFigures wealth_figures(const GameState& g) {
    WealthFigures wealth = g.investor_cash;
    wealth[0] = wrap_add(g.investor_cash[0], g.portfolio_value);
    return wealth;
}

WealthFigures rank_investors(GameState& g) {
    const WealthFigures wealth = wealth_figures(g);
    for (size_t i = 0; i < kInvestors; ++i) {
        int16_t row = 9;
        for (size_t j = 0; j < kInvestors; ++j)
            if (wealth[j] < wealth[i] || (j < i && wealth[j] == wealth[i])) --row;
        g.investor_row[i] = row;
    }
    return wealth;
}

bool is_winner(const GameState& g, int16_t q) {
    return g.shown_wealth[static_cast<size_t>(q)] > kWinningWealth;
}
