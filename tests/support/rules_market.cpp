// The market by its rules: the ranks, the daily step and the chart's scale and stored points.
#include "support/rules_model.h"

namespace rules {

// Ranks companies and investors, and moves cash, trends, momentum and prices on by one day.
// market_step hands offer and plot to market_day, which calls them at fixed points of its loop
// over the companies; offer draws from the same generator, so its place there decides which
// numbers the prices get. Sums are made in 64 bits and cut back through reduce.
int64_t reduce(int64_t v, int bits) {
    const int64_t m = int64_t{1} << bits;
    int64_t r = v % m;
    // The remainder has the sign of v, so a negative one is lifted into 0..m-1 first. In 16 bits
    // 40000 then ends as 40000 - 65536 = -25536.
    if (r < 0) r += m;
    return r >= m / 2 ? r - m : r;
}

// The tie rule gives each company a rank of its own from 1 to 10, so move_cursor finds exactly one
// neighbour.
int16_t company_rank(const GameState& g, int k) {
    int rank = 1;
    for (int j = 0; j < 10; ++j) {
        const int32_t pj = g.company_price[j], pk = g.company_price[k];
        if (pj > pk || (pj == pk && j > k)) ++rank;
    }
    return static_cast<int16_t>(rank);
}

std::array<int16_t, 10> investor_rows(const std::array<int32_t, 10>& figure) {
    std::array<int16_t, 10> rows{};
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
            if (figure[j] > figure[i] || (figure[j] == figure[i] && j > i)) ++rows[i];
    return rows;
}

// A supply of 31 needs 16 shares, as 2 * 15 falls short.
bool majority(const GameState& g, int k) { return 2 * int64_t{g.holdings[k]} >= g.share_supply[k]; }

int16_t Model::market_step() {
    return market_day([this](int k) { offer(k); }, [this](int k) { plot(k); });
}

int16_t Model::market_day(const std::function<void(int)>& offer,
                          const std::function<void(int)>& plot) {
    for (int q = 0; q < 10; ++q) {
        // Tests the wealth stored by the last full tick; investors before q have already had their
        // step.
        if (g.shown_wealth[q] > 100000000) return static_cast<int16_t>(q);
        if (g.investor_cash[q] <= 0) {
            g.investor_cash[q] = 0;
            continue;
        }
        if (q == 0) continue;
        int64_t t = reduce(reduce(g.industry_trend[q % 4], 16) + 10, 16);
        if (t == 0) t = 1;
        const int64_t r = int64_t{draw()} % t;
        // The second number is drawn only for cash of 1000 or less.
        const int64_t d = g.investor_cash[q] > 1000 ? g.investor_cash[q] : int64_t{draw()} % 500;
        // The product wraps before the division: 100000000 * 50 becomes 705032704, a change of
        // 352516.
        const int64_t change = reduce(d * r, 32) / 2000;
        g.investor_cash[q] = w32(g.investor_cash[q] + (t > 0 ? change : -change));
    }
    for (int k = 0; k < 10; ++k) {
        offer(k);
        for (int j = 0; j < 4; ++j) {
            int64_t trend = w32(int64_t{g.industry_trend[j]} + draw() % 150 - 75);
            if (draw() % 3000 < 2) trend = w32(trend * 2);
            // Dividing first drops the remainder: 110 becomes 5 * 19 = 95, and -19 to 19 become 0.
            g.industry_trend[j] = w32(trend / 20 * 19);
        }
        const int64_t m = w32(int64_t{g.company_momentum[k]} + draw() % 75 - 37);
        g.company_momentum[k] = w32(m / 10 * 9);
        if (g.company_price[k] > 0) {
            const int64_t sum =
                int64_t{g.company_momentum[k]} + g.industry_trend[g.company_industry[k]] + 8;
            g.company_price[k] = w32(g.company_price[k] + sum);
            const int64_t v = g.company_price[k] / 1000;
            // At a price of 5000 v is 5 and the shift runs from -2 to 2.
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

void Model::plot(int k) {
    // The box runs from chart_top down to row 479, the line of price 0.
    const int32_t height = 479 - g.chart_top;
    const int32_t price = g.company_price[k];
    const bool above = price / play.chart_scale > height;
    // Starting from 50, the doublings end at 25600.
    const bool can_double = 2 * play.chart_scale <= 32767;  // the scale is 16 bits wide
    if (above && can_double) {
        // All stored points move to the new scale together: row 279, 200 above the base line, goes
        // to 379.
        for (int32_t& y : g.chart_last_y) y = w32(w32(int64_t{y} - 479) / 2 + 479);
        play.chart_scale = static_cast<int16_t>(play.chart_scale * 2);
    }
    int32_t y = 479 - price / play.chart_scale;
    if (above && !can_double) y = g.chart_top;  // the largest scale keeps to the top edge
    g.chart_last_y[k] = y;
}

}  // namespace rules
