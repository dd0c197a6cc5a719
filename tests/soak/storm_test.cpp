// Key storms: seeded games fed random keys of every kind, checked at every pass and day. The
// short form plays at least 10^7 passes in all, the long one (make soak) 10^8; each game prints
// its seed, so that a failure replays.
#include <gtest/gtest.h>

#include <cstdio>

#include "driver.h"
#include "plans.h"

namespace {

constexpr int kShards = 4;

class Storm : public testing::TestWithParam<int> {};

TEST_P(Storm, KeyStormsKeepEveryInvariantWithFlatMemory) {
    const int shard = GetParam();
    const uint64_t budget = (long_soak() ? 100'000'000u : 10'000'000u) / kShards;
    uint64_t passes = 0;
    for (uint32_t game = 0; passes < budget; ++game) {
        const auto seed = static_cast<uint16_t>(shard * 1000 + game);
        // Half the games end by Esc at a pass of their own, half by a day limit.
        std::mt19937 random(seed);
        const uint64_t length = 200'000 + random() % 1'800'000;
        GameSetup setup;
        setup.seed = seed;
        if (game % 2 == 1) setup.max_days = 30 + random() % 600;
        KeyStorm storm(seed, game % 2 == 0 ? length : UINT64_MAX);
        const GameReport r = play_game(setup, storm);
        std::printf("storm seed %u: %llu passes, %llu days, end %s, memory %ld -> %ld kB\n",
                    static_cast<unsigned>(seed), static_cast<unsigned long long>(r.passes),
                    static_cast<unsigned long long>(r.days), end_reason_name(r.end),
                    r.rss_first_day_kb, r.rss_last_day_kb);
        for (const std::string& f : r.failures) ADD_FAILURE() << "seed " << seed << ": " << f;
        EXPECT_LE(r.rss_last_day_kb, r.rss_first_day_kb + 512) << "seed " << seed;
        passes += r.passes;
    }
    std::printf("storm shard %d: %llu passes soaked\n", shard,
                static_cast<unsigned long long>(passes));
    RecordProperty("passes", std::to_string(passes));
}

INSTANTIATE_TEST_SUITE_P(Shards, Storm, testing::Range(0, kShards));

}  // namespace
