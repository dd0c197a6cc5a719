// Whole seeded runs of the program, headless, with a key script of trades, against the model of
// the game written from its rules (support/rules_model.h). None of these runs reaches half of a
// supply, so they see no board question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model_runs.h"

namespace {

using rules::Model;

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
    const std::string script = script_text(2718, trading_script());
    for (uint64_t days : {0, 1, 2, 3, 10}) {
        const Model m = run_model(script, days);
        ASSERT_FALSE(m.majority_reached);
        expect_dump(run_binary(script, days), m, std::to_string(days) + " days");
    }
}

TEST(MarketRun, SeveralYearsOfTradingMatchTheRules) {
    for (uint16_t seed : {1, 31337}) {
        const std::vector<Event> events = trading_script();
        const std::string script = script_text(seed, events);
        const uint64_t days = 3 * 360 + 45;
        const Model m = run_model(script, days);
        ASSERT_FALSE(m.majority_reached) << seed;
        // The script must have traded: more than half of its keys were read.
        EXPECT_GT(m.next_event, 2 + events.size() / 2) << seed;
        expect_dump(run_binary(script, days), m, "seed " + std::to_string(seed));
    }
}

TEST(MarketRun, AWinnerEndsTheRunAsTheRulesSay) {
    // Seed 26 at 50 passes a day: a computer investor passes the mark in 2010.
    std::vector<Event> events;
    for (uint64_t i = 0; i < 34; ++i) events.push_back({2 + i, "minus"});
    events.push_back({1000000000, "q"});  // closes the winner box; no pass reaches it
    const std::string script = script_text(26, events);
    const uint64_t days = 30 * 360;
    const Model m = run_model(script, days);
    ASSERT_EQ(m.end, EndReason::winner);
    ASSERT_FALSE(m.majority_reached);
    expect_dump(run_binary(script, days), m, "winner");
}

}  // namespace
