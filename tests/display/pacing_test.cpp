// The pacer against a clock that only moves when told: how often it looks at the clock, how long
// it sleeps, what a slow loop, a short delay and a long stall do to the schedule, and the length
// of a game day at different speeds.
#include "display/pacing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint64_t kSecond = 1'000'000'000;
constexpr uint64_t kMs = 1'000'000;

struct FakeClock final : Clock {
    uint64_t now = 7 * kSecond;
    uint64_t reads = 0;
    std::vector<uint64_t> sleeps;
    uint64_t now_ns() override {
        ++reads;
        return now;
    }
    void sleep_ns(uint64_t ns) override {
        sleeps.push_back(ns);
        now += ns;
    }
};

// When pass k of a schedule may begin, at 3450 passes a second.
uint64_t due(uint64_t k) { return k * kSecond / 3450; }

// Runs n passes, each of which takes work_ns of the loop's own time; returns how many of them
// ended a batch.
int run_passes(Pacer& pacer, FakeClock& clock, uint64_t n, uint64_t work_ns = 0) {
    int batches = 0;
    for (uint64_t i = 0; i < n; ++i) {
        batches += pacer.pass();
        clock.now += work_ns;
    }
    return batches;
}

TEST(Pacer, LooksAtTheClockOncePerBatchAndSleepsOffTheLead) {
    for (uint32_t batch : {1u, 16u, 100u}) {
        SCOPED_TRACE(batch);
        FakeClock clock;
        const uint64_t start = clock.now;
        Pacer pacer(clock, PacerConfig{3450, batch});
        const uint64_t batches = 40;
        // The first pass starts the schedule; every batch-th pass after it ends a batch.
        EXPECT_EQ(run_passes(pacer, clock, 1 + batches * batch), static_cast<int>(1 + batches));
        EXPECT_EQ(clock.reads, 1 + batches);
        ASSERT_EQ(clock.sleeps.size(), batches);
        for (size_t i = 0; i < clock.sleeps.size(); ++i)
            EXPECT_EQ(clock.sleeps[i], due((i + 1) * batch) - due(i * batch));
        EXPECT_EQ(clock.now - start, due(batches * batch));
    }
}

TEST(Pacer, NeverSleepsWhenTheLoopIsSlowerThanThePace) {
    FakeClock clock;
    Pacer pacer(clock);
    run_passes(pacer, clock, 20000, 400'000);  // 2500 passes a second
    EXPECT_TRUE(clock.sleeps.empty());
}

TEST(Pacer, AShortDelayIsMadeUpAndTheScheduleKept) {
    FakeClock clock;
    const uint64_t start = clock.now;
    Pacer pacer(clock);
    run_passes(pacer, clock, 1 + 3456);
    clock.now += 200 * kMs;  // a slow moment, short of a stall
    const size_t sleeps_before = clock.sleeps.size();
    run_passes(pacer, clock, 3456);
    // The schedule is kept: the second second of passes ends where the first schedule says.
    EXPECT_EQ(clock.now - start, due(2 * 3456));
    // 200 ms are 690 passes: the first 43 batches after the delay run without sleeping.
    EXPECT_EQ(clock.sleeps.size() - sleeps_before, 3456u / 16 - 43);
}

TEST(Pacer, AfterAStallThePaceStartsAfreshInsteadOfRacing) {
    FakeClock clock;
    Pacer pacer(clock);
    run_passes(pacer, clock, 1 + 3456);
    clock.now += 5 * kSecond;  // the window was dragged, the machine slept
    const size_t sleeps_at_stall = clock.sleeps.size();
    run_passes(pacer, clock, 16);  // the batch that finds the stall, without sleeping
    EXPECT_EQ(clock.sleeps.size(), sleeps_at_stall);
    const uint64_t restart = clock.now;
    const size_t sleeps_before = clock.sleeps.size();
    run_passes(pacer, clock, 3456);
    // The new schedule starts where the stall was found: its first batch sleeps its whole share
    // (on the old schedule it would be 5 s behind and never sleep).
    ASSERT_GT(clock.sleeps.size(), sleeps_before);
    EXPECT_EQ(clock.sleeps[sleeps_before], due(16));
    // A second of passes takes a second again, every batch sleeping its share.
    EXPECT_EQ(clock.now - restart, due(3456));
    EXPECT_EQ(clock.sleeps.size() - sleeps_before, 3456u / 16);
}

TEST(Pacer, ResetStartsANewScheduleWithoutDebt) {
    FakeClock clock;
    Pacer pacer(clock);
    run_passes(pacer, clock, 1 + 160);
    clock.now += 90 * kMs;  // a pause or a wait for a key, short of a stall
    pacer.reset();
    const size_t sleeps_before = clock.sleeps.size();
    const uint64_t resumed = clock.now;
    EXPECT_TRUE(pacer.pass());  // the new schedule begins here, at once
    EXPECT_EQ(clock.sleeps.size(), sleeps_before);
    run_passes(pacer, clock, 160);
    EXPECT_EQ(clock.now - resumed, due(160));  // no burst to make up for the pause
}

TEST(Pacer, AGameDayLastsItsTicksOver3450Seconds) {
    // Days at the start speed, after one "+", back after "-", at the fastest speed and the
    // slowest: the pacer does not know the speed, a day is simply that many passes.
    const std::vector<uint64_t> days = {3450, 3550, 3450, 150, 32050, 3450};
    FakeClock clock;
    Pacer pacer(clock);
    const uint64_t start = clock.now;
    uint64_t passes = 0;
    for (const uint64_t ticks_per_day : days) {
        SCOPED_TRACE(ticks_per_day);
        const uint64_t day_start = clock.now;
        run_passes(pacer, clock, ticks_per_day);
        passes += ticks_per_day;
        // The clock is read at batch ends only, so a day ends within one batch of its due time.
        const uint64_t elapsed = clock.now - start;
        EXPECT_LE(elapsed, due(passes));
        EXPECT_GE(elapsed + due(16), due(passes));
        EXPECT_GE(clock.now - day_start + due(32), due(ticks_per_day));
    }
}

}  // namespace
