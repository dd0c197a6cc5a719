// The market's rules written out once more for tests, independently of the game's code: the
// arithmetic in 64 bits, reduced to 32 or 16 bits where the game's integers wrap, the numbers
// drawn from the caller's source in the order the rules give, and the ranks counted from above.
#pragma once

#include <cstdint>

#include "state/game_state.h"

namespace rules {

// v modulo 2^bits as a signed value of that width.
inline int64_t reduce(int64_t v, int bits) {
    const int64_t m = int64_t{1} << bits;
    int64_t r = v % m;
    if (r < 0) r += m;
    return r >= m / 2 ? r - m : r;
}
inline int32_t w32(int64_t v) { return static_cast<int32_t>(reduce(v, 32)); }
inline int16_t w16(int64_t v) { return static_cast<int16_t>(reduce(v, 16)); }

// 1 + the companies priced higher + those priced the same with a higher index.
inline int16_t company_rank(const GameState& g, int k) {
    int rank = 1;
    for (int j = 0; j < 10; ++j) {
        const int32_t pj = g.company_price[j], pk = g.company_price[k];
        if (pj > pk || (pj == pk && j > k)) ++rank;
    }
    return static_cast<int16_t>(rank);
}

// Each investor's row: the investors with a larger figure + those equal with a higher index.
inline std::array<int16_t, 10> investor_rows(const std::array<int32_t, 10>& figure) {
    std::array<int16_t, 10> rows{};
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
            if (figure[j] > figure[i] || (figure[j] == figure[i] && j > i)) ++rows[i];
    return rows;
}

// One daily market step. draw() gives the next number 0..32767; offer(k) and plot(k) stand for
// the question offer and the chart point. Returns the winner or -1.
template <class Draw, class Offer, class Plot>
int16_t market_day(GameState& g, Draw draw, Offer offer, Plot plot) {
    for (int q = 0; q < 10; ++q) {
        if (g.shown_wealth[q] > 100000000) return static_cast<int16_t>(q);
        if (g.investor_cash[q] <= 0) {
            g.investor_cash[q] = 0;
            continue;
        }
        if (q == 0) continue;
        int64_t t = reduce(reduce(g.industry_trend[q % 4], 16) + 10, 16);
        if (t == 0) t = 1;
        const int64_t r = int64_t{draw()} % t;
        const int64_t d = g.investor_cash[q] > 1000 ? g.investor_cash[q] : int64_t{draw()} % 500;
        const int64_t change = reduce(d * r, 32) / 2000;
        g.investor_cash[q] = w32(g.investor_cash[q] + (t > 0 ? change : -change));
    }
    for (int k = 0; k < 10; ++k) {
        offer(k);
        for (int j = 0; j < 4; ++j) {
            int64_t trend = w32(int64_t{g.industry_trend[j]} + draw() % 150 - 75);
            if (draw() % 3000 < 2) trend = w32(trend * 2);
            g.industry_trend[j] = w32(trend / 20 * 19);
        }
        const int64_t m = w32(int64_t{g.company_momentum[k]} + draw() % 75 - 37);
        g.company_momentum[k] = w32(m / 10 * 9);
        if (g.company_price[k] > 0) {
            const int64_t sum =
                int64_t{g.company_momentum[k]} + g.industry_trend[g.company_industry[k]] + 8;
            g.company_price[k] = w32(g.company_price[k] + sum);
            const int64_t v = g.company_price[k] / 1000;
            if (v != 0) g.company_price[k] = w32(g.company_price[k] + draw() % v - v / 2);
            if (draw() % 1000 < 2) g.company_momentum[k] = w32(int64_t{g.company_momentum[k]} * 2);
        } else {
            g.company_price[k] = 0;
        }
        if (g.company_price[k] <= 0)
            g.holdings[k] = 0;
        else
            plot(k);
    }
    return -1;
}

}  // namespace rules
