#include "invariants.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "market/rankings.h"
#include "screen/chart.h"

namespace {

bool is_permutation_of(std::array<int, 10> values, int first) {
    std::sort(values.begin(), values.end());
    for (int i = 0; i < 10; ++i)
        if (values[static_cast<size_t>(i)] != first + i) return false;
    return true;
}

bool valid_scale(int16_t scale) {
    for (int32_t s = 50; s <= kMaxChartScale; s *= 2)
        if (scale == s) return true;
    return false;
}

}  // namespace

void InvariantChecker::fail(const PlayState& play, const std::string& what) {
    if (failures_.size() < 20)
        failures_.push_back("year " + std::to_string(play.year) + " day " +
                            std::to_string(play.day) + " tick " + std::to_string(play.tick) + ": " +
                            what);
}

void InvariantChecker::start(const GameState& g, const PlayState& play) {
    scale_before_day_ = play.chart_scale;
    last_cash_ = g.investor_cash[0];
}

void InvariantChecker::on_pass(const GameState& g, const PlayState& play, const Screen& screen) {
    if (play.year != last_year_ || play.day != last_day_) {
        check_day(g, play, screen, true);
        last_year_ = play.year;
        last_day_ = play.day;
        scale_before_day_ = play.chart_scale;
    } else if (g.investor_cash[0] < 0 && last_cash_ >= 0) {
        // Within a day the cash moves only by trades: a purchase never costs more than the cash,
        // so it can go below zero only by selling at a negative price or by wrapping over the
        // top of the 32-bit range.
        bool negative_price = false;
        int32_t top_price = 0;
        for (const int32_t p : g.company_price) {
            negative_price = negative_price || p < 0;
            top_price = std::max(top_price, p);
        }
        const bool wrapped = int64_t{last_cash_} + top_price > INT32_MAX;
        if (!negative_price && !wrapped)
            fail(play,
                 "the player's cash went below zero by trading: " + std::to_string(last_cash_) +
                     " to " + std::to_string(g.investor_cash[0]));
    }
    last_cash_ = g.investor_cash[0];
    if (play.cursor < 0 || play.cursor >= kCompanies)
        fail(play, "cursor " + std::to_string(play.cursor));
}

void InvariantChecker::finish(const GameState& g, const PlayState& play, const Screen& screen) {
    // Every ending comes before the day's plots (a day limit, a winner) or within its ticks.
    check_day(g, play, screen, false);
}

void InvariantChecker::check_day(const GameState& g, const PlayState& play, const Screen& screen,
                                 bool after_market_step) {
    ++days_checked_;
    std::array<int, 10> ranks{}, rows{};
    for (int16_t k = 0; k < kCompanies; ++k) ranks[static_cast<size_t>(k)] = company_rank(g, k);
    if (!is_permutation_of(ranks, 1)) fail(play, "company ranks are no permutation of 1..10");
    bool any_ranked = false;
    for (size_t q = 0; q < kInvestors; ++q) {
        rows[q] = g.investor_row[q];
        any_ranked = any_ranked || rows[q] != -1;
    }
    ranked_ = ranked_ || any_ranked;
    if (ranked_ && !is_permutation_of(rows, 0)) fail(play, "investor rows are no permutation");
    for (size_t k = 0; k < kCompanies; ++k) {
        if (g.holdings[k] < 0 || g.holdings[k] > g.share_supply[k])
            fail(play, "holdings " + std::to_string(g.holdings[k]) + " of company " +
                           std::to_string(k) + " outside 0.." + std::to_string(g.share_supply[k]));
    }
    if (g.question_state < kQuestionAnswered || g.question_state > kQuestionBad)
        fail(play, "question_state " + std::to_string(g.question_state));
    if (g.questions_owed < 0) fail(play, "questions_owed " + std::to_string(g.questions_owed));
    if (g.question_company < 0 || g.question_company >= kCompanies)
        fail(play, "question_company " + std::to_string(g.question_company));
    if (play.cursor < 0 || play.cursor >= kCompanies)
        fail(play, "cursor " + std::to_string(play.cursor));
    if (g.ticks_per_day < 50 || g.ticks_per_day > 32050 || g.ticks_per_day % 100 != 50)
        fail(play, "ticks_per_day " + std::to_string(g.ticks_per_day));

    // The day's market step plotted every company whose new price is above 0, in index order:
    // the rules model's plots from the scale before the step give the scale after it.
    int16_t scale = scale_before_day_;
    if (after_market_step) {
        // The one model is kept and given the state anew: the memory must stay flat.
        plots_.g = g;
        plots_.play = play;
        plots_.play.chart_scale = scale_before_day_;
        for (int k = 0; k < kCompanies; ++k)
            if (g.company_price[static_cast<size_t>(k)] > 0) plots_.plot(k);
        scale = plots_.play.chart_scale;
    }
    if (scale != play.chart_scale)
        fail(play, "chart scale " + std::to_string(play.chart_scale) + " where the rule gives " +
                       std::to_string(scale));
    if (!valid_scale(play.chart_scale))
        fail(play, "chart scale " + std::to_string(play.chart_scale) + " is no doubling of 50");

    // Eight pixels at a time: any bit above the low four is a colour outside the palette.
    uint64_t all = 0;
    const uint8_t* pixels = screen.pixels();
    for (size_t i = 0; i < static_cast<size_t>(Screen::kWidth) * Screen::kHeight; i += 8) {
        uint64_t eight = 0;
        std::memcpy(&eight, pixels + i, sizeof eight);
        all |= eight;
    }
    if ((all & 0xF0F0F0F0F0F0F0F0u) != 0) fail(play, "a pixel outside the palette");
}
