// The daily market step against days worked out by hand from the rules (the rules model's market
// step, support/rules_model.h), drawing from the model's own copy of the generator. Then the
// behaviours that the rules single out: bankruptcy, cash below zero, frozen investors, the trend
// offset and the winner.
#include "market/market_day.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "market/rankings.h"
#include "platform/crt.h"
#include "support/rules_model.h"

namespace {

struct Call {
    char what;  // 'o' offer, 'p' plot
    int16_t k;
    int32_t price;  // the company's price when called
    int16_t scale;
    bool operator==(const Call&) const = default;
};

// The calls that the test's hooks see. The offer draws one number, as the game's does.
struct RecordingHooks final : MarketHooks {
    GameState& g;
    std::vector<Call> calls;
    explicit RecordingHooks(GameState& state) : g(state) {}
    void offer_question(int16_t k) override {
        random_number();
        calls.push_back({'o', k, g.company_price[static_cast<size_t>(k)], 0});
    }
    void plot_chart_point(int16_t k, int16_t, int16_t& scale) override {
        calls.push_back({'p', k, g.company_price[static_cast<size_t>(k)], scale});
        if (k == 6) scale = static_cast<int16_t>(scale * 2);  // the caller's variable changes
    }
};

// One day by hand, with the calls the recording hooks would see.
int16_t day_by_hand(rules::Model& hand, int16_t& scale, std::vector<Call>& calls) {
    const GameState& g = hand.g;
    return hand.market_day(
        [&](int k) {
            hand.draw();
            calls.push_back({'o', static_cast<int16_t>(k), g.company_price[k], 0});
        },
        [&](int k) {
            calls.push_back({'p', static_cast<int16_t>(k), g.company_price[k], scale});
            if (k == 6) scale = static_cast<int16_t>(scale * 2);
        });
}

// The fields that the daily step reads or writes.
void expect_market_equal(const GameState& a, const GameState& b, const char* what, int day) {
    EXPECT_EQ(a.investor_cash, b.investor_cash) << what << " day " << day;
    EXPECT_EQ(a.industry_trend, b.industry_trend) << what << " day " << day;
    EXPECT_EQ(a.company_price, b.company_price) << what << " day " << day;
    EXPECT_EQ(a.company_momentum, b.company_momentum) << what << " day " << day;
    EXPECT_EQ(a.holdings, b.holdings) << what << " day " << day;
}

struct World {
    const char* what;
    std::array<int32_t, 10> cash;
    std::array<int32_t, 4> trend;
    std::array<int32_t, 10> price;
    std::array<int32_t, 10> momentum;
    std::array<int32_t, 10> shown_wealth;
};

GameState make_world(const World& w) {
    GameState g;
    g.investor_cash = w.cash;
    g.industry_trend = w.trend;
    g.company_price = w.price;
    g.company_momentum = w.momentum;
    g.shown_wealth = w.shown_wealth;
    g.company_industry = {0, 1, 2, 3, 0, 1, 2, 3, 1, 2};
    g.holdings = {3, 5, 7, 1, 2, 0, 4, 6, 8, 9};
    return g;
}

constexpr std::array<int32_t, 10> kNoneShown = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

const World kWorlds[] = {
    {"a world as the setup leaves it",
     {25000, 1800, 73000, 4200, 66000, 900, 31000, 12000, 58000, 7000},
     {12, 250, 99, 0},
     {3000, 9999, 5120, 7777, 4000, 8123, 6000, 3500, 9100, 4444},
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     kNoneShown},
    {"the edges of 32 bits",
     {-7, 1000, 1001, 0, -50, INT32_MAX, 2147000000, 1, INT32_MIN, 5000000},
     {-10, INT32_MAX - 20, -32778, INT32_MIN + 5},
     {INT32_MAX - 3, 999, -999, 0, -5000000, 1, 40000000, INT32_MAX, 1000, 2000},
     {INT32_MAX, -1, 5, 0, INT32_MIN, -100, 1000000, 0, 0, 3},
     kNoneShown},
    {"trends at the offset's edges",
     {100, 900000, 2000000, 3000000, 50000, 700000, 800000, 900, 1000, 1001},
     {-9, -11, 32757, -32768},
     {5000, 5000, 5000, 5000, 5000, 5000, 5000, 5000, 5000, 5000},
     {-40, 40, -400, 400, 0, 9, -9, 18, -18, 27},
     kNoneShown},
    {"a winner at index 6",
     {1, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000},
     {1, 2, 3, 4},
     {3000, 3001, 3002, 3003, 3004, 3005, 3006, 3007, 3008, 3009},
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     {5, 100000000, -1, 0, 7, 6, 100000001, 9, 200000000, -1}},
};

TEST(MarketDay, MatchesDaysWorkedOutByHand) {
    for (const World& w : kWorlds) {
        GameState game = make_world(w);
        const uint32_t seed = 4242;
        rules::Model hand = rules::Model::at(game, PlayState{}, seed);
        int16_t game_scale = 50, hand_scale = 50;
        random_seed(seed);
        for (int day = 0; day < 8; ++day) {
            RecordingHooks hooks(game);
            std::vector<Call> hand_calls;
            const int16_t won = market_day(game, static_cast<int16_t>(day), game_scale, hooks);
            const int16_t hand_won = day_by_hand(hand, hand_scale, hand_calls);
            ASSERT_EQ(won, hand_won) << w.what << " day " << day;
            expect_market_equal(game, hand.g, w.what, day);
            EXPECT_EQ(hooks.calls, hand_calls) << w.what << " day " << day;
            EXPECT_EQ(game_scale, hand_scale) << w.what;
            // Both took the same numbers: the next one agrees.
            ASSERT_EQ(random_number(), hand.draw()) << w.what << " day " << day;
            if (won >= 0) break;
        }
    }
}

// Runs one day with the recording hooks; returns the numbers drawn.
uint64_t run_day(GameState& g, std::vector<Call>* calls = nullptr, int16_t day = 5) {
    RecordingHooks hooks(g);
    int16_t scale = 50;
    const uint64_t before = random_draw_count();
    EXPECT_EQ(market_day(g, day, scale, hooks), -1);
    if (calls) *calls = hooks.calls;
    return random_draw_count() - before;
}

GameState quiet_world() {
    GameState g;
    g.company_price.fill(50000);
    g.company_industry = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1};
    g.shown_wealth.fill(-1);
    return g;  // every investor at 0 cash: the investor pass draws nothing
}

TEST(MarketDay, DrawsInTheOrderOfTheRules) {
    random_seed(9);
    GameState g = quiet_world();
    // A company: 1 offer + 8 for the four trends + 1 momentum, then 2 more with noise (price
    // 1000 or more), 1 without (1..999), none when bankrupt.
    g.company_price = {5000, 500, 0, -20, 5000, 2000, 1, 5000, 5000, 5000};
    EXPECT_EQ(run_day(g), 10u * 10 + 2 * 6 + 1 * 2);

    // Computer investors: one number for r, one more for d at 1000 or below.
    GameState h = quiet_world();
    h.company_price.fill(0);
    h.investor_cash = {5000, 1000, 1001, 1, 0, -3, 0, 0, 0, 0};
    EXPECT_EQ(run_day(h), 2u + 1 + 2 + 10 * 10);
}

TEST(MarketDay, BankruptcyTakesThePlayersSharesForGood) {
    random_seed(123);
    GameState g = quiet_world();
    g.company_momentum[3] = -1000000;  // company 3 falls through zero today
    g.holdings = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    std::vector<Call> calls;
    run_day(g, &calls);
    EXPECT_LT(g.company_price[3], 0);  // negative until the next day's step
    EXPECT_EQ(g.holdings[3], 0);
    EXPECT_EQ(g.holdings[2], 3);
    for (const Call& c : calls) EXPECT_FALSE(c.what == 'p' && c.k == 3);
    EXPECT_EQ(calls.size(), 10u + 9u);

    // Shares bought meanwhile (at the negative price) are gone at the next day start, and the
    // price is 0 from then on, moved by nothing.
    for (int day = 0; day < 20; ++day) {
        g.holdings[3] = 11;
        g.company_momentum[3] = 1000000;
        run_day(g, &calls);
        EXPECT_EQ(g.company_price[3], 0);
        EXPECT_EQ(g.holdings[3], 0);
        EXPECT_EQ(calls.size(), 10u + 9u);
    }
}

TEST(MarketDay, ComputerCashBelowZeroStaysThereUntilItsNextTurnThenFreezes) {
    // Investor 1 follows industry 1; a trend of 32758 gives t = -32768 in 16 bits, so r is the
    // number itself and the change is 30 r: below zero once r > 2000. Find a seed with that.
    uint32_t seed = 1;
    for (Lcg probe;; ++seed) {
        probe.state = seed;
        if (probe.next() > 2000) break;
    }
    Lcg rng;
    rng.state = seed;
    const int32_t r = rng.next();
    random_seed(seed);
    GameState g = quiet_world();
    g.investor_cash[1] = 60000;
    g.industry_trend[1] = 32758;
    run_day(g);
    ASSERT_EQ(g.investor_cash[1], 60000 - 30 * r);
    ASSERT_LT(g.investor_cash[1], 0);

    // The top-ten list ranks it below everyone at 0.
    rank_investors(g);
    EXPECT_EQ(g.investor_row[1], 9);

    // Its next turn sets it to 0 and draws nothing; it never moves again.
    for (int day = 0; day < 30; ++day) {
        g.industry_trend[1] = 200;  // gains would come now, if it could still gain
        const uint64_t drawn = run_day(g);
        EXPECT_EQ(drawn, 10u * 10 + 2 * 10);
        EXPECT_EQ(g.investor_cash[1], 0);
    }
}

TEST(MarketDay, TrendsNearMinusTenLeaveInvestorsUnchanged) {
    // t = trend + 10 is 1, 0 (made 1) or -1: r is always 0.
    for (int32_t trend : {-11, -10, -9, 65536 - 10}) {
        random_seed(55);
        GameState g = quiet_world();
        g.investor_cash = {0, 123456, 0, 0, 0, 999, 0, 0, 0, 70000000};
        g.industry_trend[1] = trend;
        run_day(g);
        EXPECT_EQ(g.investor_cash[1], 123456) << trend;
        EXPECT_EQ(g.investor_cash[5], 999) << trend;
        EXPECT_EQ(g.investor_cash[9], 70000000) << trend;
    }
}

TEST(MarketDay, PositiveTrendsNeverLowerCashThatDoesNotWrap) {
    random_seed(31337);
    GameState g = quiet_world();
    g.investor_cash = {0, 5000, 60000, 900, 1000000, 40, 0, 0, 0, 0};
    g.industry_trend = {100, 299, 0, 57};
    const auto before = g.investor_cash;
    run_day(g);
    for (size_t q = 1; q < 6; ++q) EXPECT_GE(g.investor_cash[q], before[q]) << q;
}

TEST(MarketDay, ProductWrapCanTurnAGainIntoALoss) {
    // d * r wraps when it exceeds 2^31 - 1; the change is the wrapped value / 2000.
    uint32_t seed = 1;
    int32_t r = 0;
    for (Lcg probe;; ++seed) {
        probe.state = seed;
        r = probe.next() % 309;
        // 2e9 * r wraps to a negative value for r = 2 (4e9 - 2^32 < 0).
        if (r == 2) break;
    }
    random_seed(seed);
    GameState g = quiet_world();
    g.investor_cash[1] = 2000000000;
    g.industry_trend[1] = 299;  // t = 309
    run_day(g);
    const int32_t wrapped = static_cast<int32_t>(4000000000u);  // -294967296
    EXPECT_EQ(g.investor_cash[1], 2000000000 + wrapped / 2000);
    EXPECT_LT(g.investor_cash[1], 2000000000);
}

TEST(MarketDay, AWinnerStopsTheDayAtItsTest) {
    random_seed(8);
    GameState g = quiet_world();
    g.investor_cash = {10, 5000, 6000, 7000, 8000, 9000, 10000, 11000, 12000, 13000};
    g.shown_wealth = {100000000, -1, 4, 5, 200000000, 100000001, -1, -1, -1, -1};
    const GameState before = g;
    RecordingHooks hooks(g);
    int16_t scale = 50;
    const uint64_t drawn_before = random_draw_count();
    EXPECT_EQ(market_day(g, 0, scale, hooks), 4);
    // Investors 1..3 had their cash step (one number each); nothing after 4's test ran.
    EXPECT_EQ(random_draw_count() - drawn_before, 3u);
    EXPECT_TRUE(hooks.calls.empty());
    EXPECT_EQ(g.company_price, before.company_price);
    EXPECT_EQ(g.industry_trend, before.industry_trend);
    for (size_t q = 4; q < 10; ++q) EXPECT_EQ(g.investor_cash[q], before.investor_cash[q]);

    // The player, index 0, goes before everyone.
    g.shown_wealth[0] = 100000001;
    EXPECT_EQ(market_day(g, 0, scale, hooks), 0);

    // The first day of a game: nothing recorded yet, so nobody wins whatever the cash.
    GameState first = quiet_world();
    first.investor_cash.fill(INT32_MAX);
    EXPECT_EQ(run_day(first, nullptr, 0), 12u * 10 + 9);
}

}  // namespace
