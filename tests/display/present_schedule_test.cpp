// When a display presents: the whole picture first, then only when the screen changed or the
// display lost its picture, and never twice within one refresh period.
#include "display/present_schedule.h"

#include <gtest/gtest.h>

#include "platform/screen.h"

namespace {

constexpr uint64_t kMs = 1'000'000;

TEST(PresentSchedule, TheFirstPresentIsWholeAndDueAtOnce) {
    Screen screen;
    screen.take_dirty();
    PresentSchedule s;
    EXPECT_TRUE(s.whole());
    EXPECT_TRUE(s.due(screen, 5 * kMs));
    s.presented(5 * kMs);
    EXPECT_FALSE(s.whole());
    EXPECT_EQ(s.presents(), 1u);
}

TEST(PresentSchedule, NothingChangedNothingIsDueEver) {
    Screen screen;
    PresentSchedule s;
    s.presented(0);
    screen.take_dirty();
    for (uint64_t t = 0; t < 10'000 * kMs; t += 7 * kMs) EXPECT_FALSE(s.due(screen, t)) << t;
    EXPECT_FALSE(s.pending(screen));
}

TEST(PresentSchedule, AChangeWaitsForTheRefreshPeriod) {
    Screen screen;
    PresentSchedule s;
    s.set_refresh_ns(16 * kMs);
    s.presented(100 * kMs);
    screen.put(1, 1, 15);
    EXPECT_TRUE(s.pending(screen));
    EXPECT_FALSE(s.due(screen, 101 * kMs));
    EXPECT_EQ(s.wait_ns(101 * kMs), 15 * kMs);
    EXPECT_FALSE(s.due(screen, 116 * kMs - 1));
    EXPECT_TRUE(s.due(screen, 116 * kMs));
    EXPECT_EQ(s.wait_ns(116 * kMs), 0u);
    EXPECT_TRUE(s.due(screen, 900 * kMs));
}

TEST(PresentSchedule, ALostPictureIsOwedWholeThoughTheScreenIsTheSame) {
    Screen screen;
    PresentSchedule s;
    s.presented(0);
    screen.take_dirty();
    s.need_whole();  // exposed, resized
    EXPECT_TRUE(s.pending(screen));
    EXPECT_TRUE(s.due(screen, 20 * kMs));
    s.presented(20 * kMs);
    EXPECT_FALSE(s.pending(screen));
}

TEST(PresentSchedule, ARefreshPeriodOfZeroKeepsTheOneBefore) {
    PresentSchedule s;
    s.set_refresh_ns(0);
    EXPECT_EQ(s.refresh_ns(), PresentSchedule::kDefaultRefreshNs);
    s.set_refresh_ns(7 * kMs);
    s.set_refresh_ns(0);
    EXPECT_EQ(s.refresh_ns(), 7 * kMs);
}

// A screen that changes every millisecond, asked every millisecond for a second: one present a
// refresh period, the first at once.
TEST(PresentSchedule, ChangesAllTheTimePresentAtTheRefreshRate) {
    Screen screen;
    PresentSchedule s;
    s.set_refresh_ns(1'000'000'000 / 60);
    for (uint64_t t = 0; t < 1000 * kMs; t += kMs) {
        screen.put(0, 0, static_cast<uint8_t>(1 + t / kMs % 2));  // a new colour every time
        if (!s.due(screen, t)) continue;
        screen.take_dirty();
        s.presented(t);
    }
    EXPECT_EQ(s.presents(), 59u);  // at 0, 17, 34, ... 986 ms
}

}  // namespace
