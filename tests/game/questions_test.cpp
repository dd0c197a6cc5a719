// The daily question trigger: one draw for every company every day, and a hit that counts only
// for a company of which the player holds at least half.
#include "game/questions.h"

#include <gtest/gtest.h>

#include "platform/crt.h"

namespace {

// A seed whose first number is 1 modulo 100 (a hit), or not (a miss).
uint32_t seed_with_first(bool hit) {
    for (uint32_t seed = 1;; ++seed) {
        Lcg probe;
        probe.state = seed;
        if ((probe.next() % 100 == 1) == hit) return seed;
    }
}

TEST(IsMajorityHolder, ExactlyHalfIsEnough) {
    struct Case {
        int16_t supply;
        int32_t holdings;
        bool majority;
    };
    const Case cases[] = {{31, 16, true},  {31, 15, false},  {30, 15, true},
                          {30, 14, false}, {399, 200, true}, {399, 199, false}};
    for (const Case& c : cases) {
        GameState g;
        g.share_supply[2] = c.supply;
        g.holdings[2] = c.holdings;
        EXPECT_EQ(is_majority_holder(g, 2), c.majority) << c.supply << " " << c.holdings;
    }
}

TEST(OfferQuestion, DrawsOneNumberWhateverThePlayerHolds) {
    GameState g;
    g.share_supply.fill(30);
    g.holdings = {0, 15, 30, 14, 0, 0, 0, 0, 0, 0};
    random_seed(3);
    Lcg rng;
    rng.state = 3;
    for (int day = 0; day < 50; ++day)
        for (int16_t k = 0; k < 10; ++k) {
            const uint64_t before = random_draw_count();
            offer_question(g, k);
            ASSERT_EQ(random_draw_count() - before, 1u);
            rng.next();
        }
    EXPECT_EQ(random_number(), rng.next());
}

TEST(OfferQuestion, AHitCountsOnlyForAMajorityHolder) {
    struct Case {
        const char* what;
        bool hit;
        int32_t holdings;  // of a supply of 40
        int16_t owed_before;
        int16_t owed_after;
    };
    const Case cases[] = {
        {"hit, half held, none owed", true, 20, 0, 1},
        {"hit, half held, two owed", true, 40, 2, 3},
        {"hit, less than half", true, 19, 0, 0},
        {"miss, half held", false, 20, 0, 0},
        {"miss, half held, one owed", false, 25, 1, 1},
    };
    for (const Case& c : cases) {
        GameState g;
        g.share_supply[6] = 40;
        g.holdings[6] = c.holdings;
        g.questions_owed = c.owed_before;
        random_seed(seed_with_first(c.hit));
        offer_question(g, 6);
        EXPECT_EQ(g.questions_owed, c.owed_after) << c.what;
        EXPECT_EQ(g.question_state, 0) << c.what;
    }
}

}  // namespace
