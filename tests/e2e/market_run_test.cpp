// Whole seeded runs of the program, headless, with a key script of trades, against the model of
// the game written from its rules (market_model.h). None of these runs reaches half of a supply,
// so they see no board question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "market_model.h"

namespace {

using model::Event;
using model::expect_dump;
using model::Model;
using model::predict;
using model::run_binary;

// Down to 50 passes a day early on, then trades spread over the years: buying and selling under
// a cursor that moves through the table, never half of any supply.
std::vector<Event> trading_script() {
    std::vector<Event> e;
    for (uint64_t i = 0; i < 34; ++i) e.push_back({2 + i, "minus"});
    uint64_t pass = 40;
    const char* pattern[] = {"right", "right", "down",  "right", "down",  "down", "right",
                             "left",  "up",    "right", "down",  "right", "left", "down"};
    for (int round = 0; round < 60; ++round)
        for (const char* key : pattern) {
            e.push_back({pass, key});
            pass += 37 + static_cast<uint64_t>(round % 7) * 11;
        }
    return e;
}

TEST(MarketRun, TheDumpMatchesTheRulesDayByDay) {
    const uint16_t seed = 2718;
    const std::vector<Event> events = trading_script();
    for (uint64_t days : {0, 1, 2, 3, 10}) {
        const Model m = predict(seed, events, days);
        ASSERT_FALSE(m.majority_reached);
        expect_dump(run_binary(seed, events, days), m, std::to_string(days) + " days");
    }
}

TEST(MarketRun, SeveralYearsOfTradingMatchTheRules) {
    for (uint16_t seed : {1, 31337}) {
        const std::vector<Event> events = trading_script();
        const uint64_t days = 3 * 360 + 45;
        const Model m = predict(seed, events, days);
        ASSERT_FALSE(m.majority_reached) << seed;
        // The script must have traded: some shares were bought along the way.
        EXPECT_GT(m.next_event, events.size() / 2) << seed;
        expect_dump(run_binary(seed, events, days), m, "seed " + std::to_string(seed));
    }
}

TEST(MarketRun, AWinnerEndsTheRunAsTheRulesSay) {
    // Seed 26 at 50 passes a day: a computer investor passes the mark in 2010.
    std::vector<Event> events;
    for (uint64_t i = 0; i < 34; ++i) events.push_back({2 + i, "minus"});
    const uint64_t days = 30 * 360;
    const Model m = predict(26, events, days);
    ASSERT_EQ(m.end, "winner");
    ASSERT_FALSE(m.majority_reached);
    events.push_back({1000000000, "q"});  // closes the winner box; no pass reaches it
    expect_dump(run_binary(26, events, days), m, "winner");
}

}  // namespace
