/*
 * Advances the market by one day: the investors first, then the companies in index order, each
 * priced from the trends and momentum just walked for it. The order of the random draws is part of
 * the result, so moving, adding or skipping one changes what the later steps get.
 */
#include "market/market_day.h"

#include "market/rankings.h"
#include "platform/platform.h"
#include "state/arith.h"

namespace {

// A computer investor's cash follows the trend of industry q mod 4.
void investor_cash_step(GameState& g, size_t q) {
    int32_t& cash = g.investor_cash[q];
    // The trend is taken in 16 bits, as the old code stored it, before the offset of 10.
    int32_t t = low16(wrap_add(low16(g.industry_trend[q % kIndustries]), 10));
    // t is the divisor of the next line, so it must not be 0.
    if (t == 0) t = 1;
    const int32_t r = random_number() % t;
    const int32_t d = cash > 1000 ? cash : random_mod(500);
    const int32_t change = wrap_mul(d, r) / 2000;
    // With cash 10,000, t 110 and r 100 the change is 500 and cash becomes 10,500; a negative t
    // takes the change off instead.
    cash = t > 0 ? wrap_add(cash, change) : wrap_sub(cash, change);
}

void industry_walk(GameState& g) {
    for (int32_t& trend : g.industry_trend) {
        trend = wrap_add(trend, random_mod(150) - 75);
        if (random_mod(3000) < 2) trend = wrap_mul(trend, 2);
        // Dividing first drops the remainder: 130 becomes 6 * 19 = 114, and a trend closer to 0
        // than 20 becomes 0.
        trend = wrap_mul(trend / 20, 19);
    }
}

void momentum_walk(int32_t& momentum) {
    momentum = wrap_add(momentum, random_mod(75) - 37);
    momentum = wrap_mul(momentum / 10, 9);
}

void price_step(GameState& g, size_t k) {
    int32_t& price = g.company_price[k];
    int32_t& momentum = g.company_momentum[k];
    if (price <= 0) {
        price = 0;  // a bankrupt company stays at 0 and draws nothing
        return;
    }
    const auto industry = static_cast<size_t>(g.company_industry[k]);
    price = wrap_add(price, wrap_add(wrap_add(momentum, g.industry_trend[industry]), 8));
    const int32_t v = price / 1000;
    // From -999 to 999 v is 0, which cannot divide, and no number is drawn. For 12,500 v is 12,
    // and a remainder of 9 adds 3.
    if (v != 0) price = wrap_add(price, random_number() % v - v / 2);
    if (random_mod(1000) < 2) momentum = wrap_mul(momentum, 2);
}

}  // namespace

int16_t market_day(GameState& g, int16_t day, int16_t& chart_scale, MarketHooks& hooks) {
    for (int16_t q = 0; q < kInvestors; ++q) {
        if (is_winner(g, q)) return q;
        const auto i = static_cast<size_t>(q);
        if (g.investor_cash[i] <= 0) {
            g.investor_cash[i] = 0;
            continue;
        }
        if (q != 0) investor_cash_step(g, i);
    }
    for (int16_t k = 0; k < kCompanies; ++k) {
        const auto i = static_cast<size_t>(k);
        hooks.offer_question(k);
        // Every company walks all the industries again, so a trend moves kCompanies times in a
        // full day.
        industry_walk(g);
        momentum_walk(g.company_momentum[i]);
        price_step(g, i);
        if (g.company_price[i] <= 0)
            g.holdings[i] = 0;  // bankrupt: the player's shares are gone
        else
            hooks.plot_chart_point(k, day, chart_scale);
    }
    return -1;
}
