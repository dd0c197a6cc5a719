// The majority rule: at least half of the supply, counted in wrapping 32-bit arithmetic.
#include "market/holdings.h"

#include <gtest/gtest.h>

namespace {

TEST(IsMajorityHolder, ExactlyHalfIsEnough) {
    struct Case {
        int16_t supply;
        int32_t holdings;
        bool majority;
    };
    const Case cases[] = {{31, 16, true},
                          {31, 15, false},
                          {30, 15, true},
                          {30, 14, false},
                          {399, 200, true},
                          {399, 199, false},
                          {30, 0, false},
                          {30, 30, true},
                          // Twice the holding wraps below zero: no longer half.
                          {31, 1 << 30, false}};
    for (const Case& c : cases) {
        GameState g;
        g.share_supply[2] = c.supply;
        g.holdings[2] = c.holdings;
        EXPECT_EQ(is_majority_holder(g, 2), c.majority) << c.supply << " " << c.holdings;
    }
}

}  // namespace
