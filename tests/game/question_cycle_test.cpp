// The question cycle inside the game loop, against the rules model: at a day start the banner of a
// pending question or the search for an owed one, before the market step; the answer keys in the
// ticks; the header after an answer.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "small_world_loop.h"

namespace {

class QuestionCycleTest : public SmallWorldLoop {
  protected:
    void run(uint64_t days, std::vector<KeyEvent> events = {}, uint32_t seed = 1) {
        random_seed(seed);
        SmallWorldLoop::run(days, std::move(events));
    }

    // The colours on the header row.
    bool header_has(int colour) const {
        for (int y = 0; y <= g.row_height; ++y)
            for (int x = 0; x < 640; ++x)
                if (screen.get(x, y) == colour) return true;
        return false;
    }
};

TEST_F(QuestionCycleTest, EachDayStartRunsTheBannerOrTheSearchOrNeither) {
    struct Case {
        const char* what;
        int16_t state, owed;
        bool searches, banner;
    };
    const Case cases[] = {
        {"idle", kQuestionNone, 0, false, false},
        {"pending", kQuestionGood, 1, false, true},
        {"pending bad, more owed", kQuestionBad, 3, false, true},
        {"owed", kQuestionNone, 2, true, false},
        {"just answered, still owed", kQuestionAnswered, 1, true, false},
        {"just answered, none owed", kQuestionAnswered, 0, false, false},
    };
    const GameState start = g;
    for (const Case& c : cases) {
        g = start;
        play = PlayState{};
        play.year = 2000;
        play.chart_scale = 50;
        initgraph(screen);
        // Half of three companies: the search finds one of them within its five draws.
        g.holdings[2] = g.holdings[5] = g.holdings[8] = 50;
        g.question_state = c.state;
        g.questions_owed = c.owed;
        std::strcpy(g.question_line2.data(), "'Kysymys?' (Paina K/E)");

        const rules::Model m = predict(1);
        run(1);
        ASSERT_EQ(m.searches > 0, c.searches) << c.what;
        if (c.searches) {
            ASSERT_TRUE(question_pending(m.g.question_state)) << c.what << ": the search posed";
        }
        EXPECT_EQ(g.company_price, m.g.company_price) << c.what;
        EXPECT_EQ(g.industry_trend, m.g.industry_trend) << c.what;
        EXPECT_EQ(g.question_state, m.g.question_state) << c.what;
        EXPECT_EQ(g.questions_owed, m.g.questions_owed) << c.what;
        EXPECT_EQ(g.question_company, m.g.question_company) << c.what;
        expect_record(m, c.what);
        // The banner holds the header row through the day's ticks; a question posed by the
        // search is not shown yet, and the header row keeps what it had (here nothing).
        EXPECT_EQ(header_has(4), c.banner) << c.what;
        EXPECT_EQ(m.banner_on, c.banner) << c.what;
        EXPECT_EQ(header_has(1), m.g.question_state == kQuestionNone) << c.what;
    }
}

TEST_F(QuestionCycleTest, AQuestionPosedOnADayIsShownAtTheNextDayStartAndAnsweredInATick) {
    g.holdings[4] = 50;
    g.questions_owed = 1;  // owed, not yet posed: day 0's start searches
    // A seed whose search at day 0 draws company 4.
    uint32_t seed = 1;
    for (;; ++seed) {
        Lcg probe;
        probe.state = seed;
        bool found = false;
        for (int i = 0; i < 5; ++i) found |= probe.next() % 10 == 4;
        if (found) break;
    }
    // "K" does nothing; "k" on day 1 answers; Esc at the next pass ends the game right after
    // that pass's header refresh.
    const std::vector<KeyEvent> keys = {{5, Key{false, 'K'}}, {60, Key{false, 'k'}}, {61, kKeyEsc}};
    const rules::Model posed = predict(1, keys, seed);  // day 0: the search and the market
    ASSERT_EQ(posed.g.question_company, 4);
    ASSERT_EQ(posed.searches, 1);
    const rules::Model m = predict(3, keys, seed);
    EXPECT_EQ(m.answered_yes, 1);
    EXPECT_EQ(m.end, EndReason::esc);

    run(3, keys, seed);
    ASSERT_EQ(play.day, 1);
    EXPECT_EQ(g.questions_owed, m.g.questions_owed);
    EXPECT_EQ(g.questions_owed, posed.g.questions_owed - 1);
    EXPECT_EQ(g.question_company, 4);
    EXPECT_EQ(g.company_price, m.g.company_price);
    EXPECT_EQ(g.company_momentum, m.g.company_momentum);
    EXPECT_NE(g.company_momentum[4], posed.g.company_momentum[4]);
    expect_record(m);
    EXPECT_EQ(g.question_state, kQuestionNone);  // answered, then cleared by the header refresh
    EXPECT_FALSE(header_has(4));                 // the header is back over the banner
    EXPECT_TRUE(header_has(1));
    EXPECT_EQ(g.shown_cash, g.investor_cash[0]);
}

}  // namespace
