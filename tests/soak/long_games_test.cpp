// Long games: seeded games played to their winner at the fastest speed with a plan that keeps
// the player trading (1,000 game years in all in the short form, 10,000 in make soak); and runs
// from states forced to the edges of the record, where play never goes by itself: prices, cash,
// trends and momentum near the 32-bit limits, wealth that wraps, the chart scale at its last
// doubling and past it. Every pass and day is checked; undefined behaviour ends the run.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>

#include "driver.h"
#include "plans.h"
#include "state/calendar.h"

namespace {

constexpr int kShards = 8;

void expect_clean(const GameReport& r, uint16_t seed) {
    for (const std::string& f : r.failures) ADD_FAILURE() << "seed " << seed << ": " << f;
    EXPECT_LE(r.rss_last_day_kb, r.rss_first_day_kb + 512) << "seed " << seed;
}

class LongGames : public testing::TestWithParam<int> {};

TEST_P(LongGames, GamesToTheirWinnerKeepEveryInvariant) {
    const int shard = GetParam();
    const uint64_t budget = (long_soak() ? 10'000u : 1'000u) * kDaysPerYear / kShards;
    uint64_t days = 0;
    for (uint32_t game = 0; days < budget; ++game) {
        const auto seed = static_cast<uint16_t>(20000 + shard * 1000 + game);
        GameSetup setup;
        setup.seed = seed;
        setup.max_days = 100 * kDaysPerYear;  // no game has come near; a run must end
        TradingPlan plan(seed);
        const GameReport r = play_game(setup, plan);
        std::printf("game seed %u: %llu days, winner %d, end %s\n", static_cast<unsigned>(seed),
                    static_cast<unsigned long long>(r.days), r.winner, end_reason_name(r.end));
        EXPECT_EQ(r.end, EndReason::winner) << "seed " << seed;
        expect_clean(r, seed);
        days += r.days;
    }
    std::printf("long games shard %d: %.1f game years\n", shard,
                static_cast<double>(days) / kDaysPerYear);
}

INSTANTIATE_TEST_SUITE_P(Shards, LongGames, testing::Range(0, kShards));

int32_t near(std::mt19937& random, int32_t value, int32_t spread) {
    return value - static_cast<int32_t>(random() % static_cast<uint32_t>(spread));
}

struct Edge {
    const char* name;
    ForceState force;
};

const Edge kEdges[] = {
    // Prices a little below the top of the range: the scale doubles to its last value on the
    // first day and stays past it; noise of a million a day walks prices over the top.
    {"prices near the 32-bit top",
     [](GameState& g, PlayState&, std::mt19937& random) {
         for (int32_t& p : g.company_price) p = near(random, INT32_MAX, 150'000'000);
         g.holdings.fill(0);  // a wealth that wraps would end the game at once (below)
     }},
    // Prices at both limits exactly.
    {"prices at the limits",
     [](GameState& g, PlayState&, std::mt19937&) {
         for (size_t k = 0; k < kCompanies; ++k) g.company_price[k] = k % 2 ? INT32_MAX : INT32_MIN;
         g.company_price[9] = INT32_MAX - 8;
     }},
    // The scale one doubling below its last, a price just above the box, and momentum that
    // carries prices far past the top of the chart.
    {"chart at its last doubling and past it",
     [](GameState& g, PlayState& play, std::mt19937&) {
         play.chart_scale = 12800;
         g.company_price[0] = 12800 * (479 - g.chart_top) + 12800;
         for (size_t k = 1; k < kCompanies; ++k) g.company_momentum[k] = 200'000;
     }},
    // The player's shares worth more than 32 bits hold, majorities asked questions.
    {"wealth that wraps",
     [](GameState& g, PlayState&, std::mt19937& random) {
         for (size_t k = 0; k < kCompanies; ++k) {
             g.company_price[k] = near(random, 20'000'000, 5'000'000);
             g.holdings[k] = g.share_supply[k];
         }
     }},
    // Cash at the top: a sale wraps it below zero.
    {"cash near the 32-bit top",
     [](GameState& g, PlayState&, std::mt19937& random) {
         g.investor_cash[0] = near(random, INT32_MAX, 1000);
         for (size_t k = 0; k < kCompanies; ++k) g.holdings[k] = g.share_supply[k] / 3;
     }},
    {"computer investors' cash at the limits",
     [](GameState& g, PlayState&, std::mt19937& random) {
         for (size_t q = 1; q < kInvestors; ++q)
             g.investor_cash[q] = q % 2 ? near(random, INT32_MAX, 1000) : INT32_MIN + 5;
     }},
    {"trends and momentum at the limits",
     [](GameState& g, PlayState&, std::mt19937&) {
         g.industry_trend = {INT32_MAX, INT32_MIN, INT32_MAX / 2, -1};
         for (size_t k = 0; k < kCompanies; ++k)
             g.company_momentum[k] = k % 2 ? INT32_MAX : INT32_MIN;
     }},
};

class EdgeStates : public testing::TestWithParam<size_t> {};

TEST_P(EdgeStates, RunForYearsWithoutUndefinedBehaviour) {
    const Edge& edge = kEdges[GetParam()];
    const int seeds = long_soak() ? 12 : 3;
    const uint64_t years = long_soak() ? 20 : 3;
    uint64_t days = 0;
    for (int s = 0; s < seeds; ++s) {
        const auto seed = static_cast<uint16_t>(40000 + GetParam() * 100 + static_cast<size_t>(s));
        GameSetup setup;
        setup.seed = seed;
        setup.max_days = years * kDaysPerYear;
        setup.force = edge.force;
        TradingPlan plan(seed);
        const GameReport r = play_game(setup, plan);
        std::printf("%s, seed %u: %llu days, end %s\n", edge.name, static_cast<unsigned>(seed),
                    static_cast<unsigned long long>(r.days), end_reason_name(r.end));
        expect_clean(r, seed);
        days += r.days;
    }
    std::printf("%s: %.1f game years\n", edge.name, static_cast<double>(days) / kDaysPerYear);
}

INSTANTIATE_TEST_SUITE_P(Edges, EdgeStates, testing::Range(size_t{0}, std::size(kEdges)));

}  // namespace
