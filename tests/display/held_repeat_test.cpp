// A held pad button repeats as a held key does on a common desktop (after 500 ms, 25 a second):
// asked every refresh or now and then, it gives as many repeats as the key within one, and a run
// that looked away gets no backlog.
#include "display/held_repeat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// How many repeats a held key gives in held_ms: one 500 ms after the press, then one every 40.
int key_repeats(uint64_t held_ms) {
    return held_ms < 500 ? 0 : 1 + static_cast<int>((held_ms - 500) / 40);
}

TEST(HeldRepeat, GivesAsManyRepeatsAsAHeldKeyWithinOne) {
    const struct {
        uint64_t held_ms;
        uint64_t asked_every_ms;
    } cases[] = {{300, 16}, {500, 16},  {1000, 16},  {3000, 16}, {3000, 1},
                 {3000, 7}, {2000, 33}, {5000, 100}, {539, 1},   {541, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.held_ms) + " ms asked every " +
                     std::to_string(c.asked_every_ms));
        HeldRepeat r;
        const uint64_t start = 10'000;
        r.press(3, start);
        int repeats = 0;
        for (uint64_t t = start; t <= start + c.held_ms; t += c.asked_every_ms)
            while (r.due(t) == 3) ++repeats;
        r.release(3);
        EXPECT_EQ(r.due(start + c.held_ms + 1000), HeldRepeat::kNone);
        const int want = key_repeats(c.held_ms);
        // Asked rarely, repeats lost to the run's own slowness are not made up for: at most
        // one a question from the delay's end on.
        const int at_most =
            c.held_ms < 500 ? 0 : static_cast<int>((c.held_ms - 500) / c.asked_every_ms) + 1;
        EXPECT_LE(repeats, want);
        EXPECT_GE(repeats, std::min(want, at_most) - 1);
    }
}

TEST(HeldRepeat, ALongLookAwayGivesOneRepeatAndNoBacklog) {
    HeldRepeat r;
    r.press(1, 0);
    EXPECT_EQ(r.due(499), HeldRepeat::kNone);
    EXPECT_EQ(r.due(5000), 1);                  // 4.5 s away: one repeat
    EXPECT_EQ(r.due(5000), HeldRepeat::kNone);  // and no more for the time lost
    EXPECT_EQ(r.due(5039), HeldRepeat::kNone);
    EXPECT_EQ(r.due(5040), 1);
    EXPECT_EQ(r.wait_ms(5041, 100), 39u);
    EXPECT_EQ(r.wait_ms(5090, 100), 0u);
}

TEST(HeldRepeat, ANewPressTakesThePlaceAndOnlyItsReleaseEndsIt) {
    HeldRepeat r;
    EXPECT_EQ(r.wait_ms(0, 100), 100u);
    r.press(1, 0);
    r.press(2, 300);
    EXPECT_EQ(r.due(600), HeldRepeat::kNone);  // the delay starts again with the new press
    r.release(1);                              // the old one let go: the new one still held
    EXPECT_EQ(r.due(800), 2);
    r.release(2);
    EXPECT_EQ(r.held(), HeldRepeat::kNone);
    EXPECT_EQ(r.due(2000), HeldRepeat::kNone);
}

}  // namespace
