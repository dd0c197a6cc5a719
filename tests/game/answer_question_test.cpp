// Answers to the board questions against the rules model: what "k" and "e" do to the price and
// the momentum, at the edges and when nothing is asked, and the header after an answer.
#include "game/questions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "host/console.h"
#include "platform/crt.h"
#include "platform/graphics.h"
#include "platform/screen.h"
#include "questions_fixture.h"
#include "screen/layout.h"
#include "screen/panels.h"
#include "screen/text.h"
#include "support/rules_model.h"

namespace {

using namespace questions_fixture;

// The two numbers of a "k": f, then the flip (1 of 10 turns the change around).
uint32_t seed_for_yes(int f, bool flipped) {
    // The left-to-right order of && settles which draw is which: the first has to give f, and only
    // then is the second taken and tested for the flip. An f above 9 would match no seed, since
    // the draw is reduced modulo 10.
    return seed_where(
        [=](Lcg& r) { return r.next() % 10 == f && (r.next() % 10 == 1) == flipped; });
}

// Runs every row through both rules::Model and answer_question from the same state and seed. The
// price and momentum arrays are compared whole, so a change to a company the question is not about
// fails as well.
TEST(AnswerQuestion, YesMovesPriceAndMomentumNoOnlyClears) {
    struct Case {
        const char* what;
        int16_t kind;
        int16_t key;
        int32_t price, momentum;
        int f;
        bool flipped;
    };
    const Case cases[] = {
        {"good, yes", kQuestionGood, kAnswerYes, 5000, 90, 7, false},
        {"good, yes, flipped", kQuestionGood, kAnswerYes, 5000, 90, 7, true},
        {"bad, yes", kQuestionBad, kAnswerYes, 8765, -45, 9, false},
        {"bad, yes, flipped", kQuestionBad, kAnswerYes, 8765, -45, 3, true},
        {"good, no", kQuestionGood, kAnswerNo, 5000, 90, 7, false},
        {"bad, no", kQuestionBad, kAnswerNo, 5000, 90, 7, false},
        {"good, yes, f 0", kQuestionGood, kAnswerYes, 5000, 0, 0, false},
        {"good, yes, price below 100", kQuestionGood, kAnswerYes, 99, 0, 9, false},
        {"bad, yes, negative price", kQuestionBad, kAnswerYes, -12345, 0, 9, false},
        {"good, yes, price wraps over the top", kQuestionGood, kAnswerYes, INT32_MAX, 0, 9, false},
        {"bad, yes, price wraps under the bottom", kQuestionBad, kAnswerYes, INT32_MIN, 0, 9,
         false},
        {"good, yes, momentum wraps", kQuestionGood, kAnswerYes, 5000, INT32_MAX - 100, 1, false},
        {"bad, yes, momentum wraps", kQuestionBad, kAnswerYes, 5000, INT32_MIN + 100, 1, false},
    };
    for (const Case& c : cases) {
        GameState g = small_world();
        // A company other than 0, so that code which ignored question_company and moved the first
        // entry would be caught.
        g.question_company = 8;
        g.question_state = c.kind;
        // With three owed, counting down to 2 can be told apart from clearing the count to 0.
        g.questions_owed = 3;
        g.company_price[8] = c.price;
        g.company_momentum[8] = c.momentum;
        const uint32_t seed = seed_for_yes(c.f, c.flipped);
        // Built while the question is still pending; after answer_question the model would start
        // from a state already answered.
        rules::Model expected = model_at(g, seed);
        expected.answer(c.key == kAnswerYes);
        // Seeding also restarts the draw count, which is why the exact 2 or 0 below holds for
        // every row and does not add up over the loop.
        random_seed(seed);
        answer_question(g, c.key);

        EXPECT_EQ(g.company_price, expected.g.company_price) << c.what;
        EXPECT_EQ(g.company_momentum, expected.g.company_momentum) << c.what;
        // A "yes" takes both numbers even where f or the price step is 0, and a "no" takes none,
        // so the draws that follow do not depend on the price.
        EXPECT_EQ(random_draw_count(), c.key == kAnswerYes ? 2u : 0u) << c.what;
        EXPECT_EQ(expected.draws, random_draw_count()) << c.what;
        // The model is held to the literal values too, so that it and the game cannot pass by
        // being wrong in the same way.
        EXPECT_EQ(expected.g.questions_owed, 2) << c.what;
        EXPECT_EQ(expected.g.question_state, kQuestionAnswered) << c.what;
        EXPECT_EQ(g.questions_owed, 2) << c.what;
        EXPECT_EQ(g.question_state, kQuestionAnswered) << c.what;
    }
}

TEST(AnswerQuestion, TheEdgesComeOutAsWrittenOut) {
    // A few results by hand, so that the rules' own arithmetic is checked as well.
    struct Case {
        int16_t kind;
        int32_t price, momentum;
        int f;
        bool flipped;
        int32_t price_after, momentum_after;
    };
    // The price step is price / 100, truncated, times f: 5000 gives 50 * 7 = 350, so 5350, or 4650
    // when flipped, while 99 gives 0. The flip leaves momentum alone, which moves by 200 up for
    // good and down for bad. INT32_MIN has a negative step, so subtracting it raises the price.
    // INT32_MAX - 100 + 200 passes the top by 100 and lands on INT32_MIN + 99.
    const Case cases[] = {
        {kQuestionGood, 5000, 90, 7, false, 5350, 290},
        {kQuestionGood, 5000, 90, 7, true, 4650, 290},
        {kQuestionBad, 8765, -45, 9, false, 8765 - 87 * 9, -245},
        {kQuestionBad, 8765, -45, 3, true, 8765 + 87 * 3, -245},
        {kQuestionGood, 99, 0, 9, false, 99, 200},
        {kQuestionGood, INT32_MAX, 0, 9, false, INT32_MIN + 21474836 * 9 - 1, 200},
        {kQuestionBad, INT32_MIN, 0, 9, false, INT32_MIN + 21474836 * 9, -200},
        {kQuestionGood, 5000, INT32_MAX - 100, 1, false, 5050, INT32_MIN + 99},
    };
    for (const Case& c : cases) {
        // question_company is not set here: the checks on entry 0 rely on small_world leaving it
        // at 0.
        GameState g = small_world();
        g.question_state = c.kind;
        // One owed is the least with which an answer counts; with 0 it is ignored, as the next
        // test shows.
        g.questions_owed = 1;
        g.company_price[0] = c.price;
        g.company_momentum[0] = c.momentum;
        random_seed(seed_for_yes(c.f, c.flipped));
        answer_question(g, kAnswerYes);
        EXPECT_EQ(g.company_price[0], c.price_after) << c.price << " " << c.f;
        EXPECT_EQ(g.company_momentum[0], c.momentum_after) << c.momentum;
    }
}

TEST(AnswerQuestion, IgnoredWithoutAPendingQuestionOrAnAnswerKey) {
    struct Case {
        const char* what;
        int16_t state, owed, key;
    };
    // An answer needs a lower-case key, a question actually posed and at least one owed. The "just
    // answered" row keeps a second key press from using up another owed question before the header
    // has been redrawn.
    const Case cases[] = {
        {"upper-case K", kQuestionGood, 1, 'K'},
        {"upper-case E", kQuestionBad, 1, 'E'},
        {"no key", kQuestionGood, 1, 0},
        {"right arrow", kQuestionGood, 1, key_number(kKeyRight)},
        {"none pending", kQuestionNone, 0, kAnswerYes},
        {"owed, not posed", kQuestionNone, 2, kAnswerYes},
        {"just answered", kQuestionAnswered, 1, kAnswerNo},
        {"pending, none owed", kQuestionGood, 0, kAnswerYes},
    };
    for (const Case& c : cases) {
        GameState g = small_world();
        g.question_state = c.state;
        g.questions_owed = c.owed;
        const GameState before = g;
        // The seed's value does not matter, as nothing may be drawn; seeding sets the draw count
        // to 0 for the check below.
        random_seed(9);
        answer_question(g, c.key);
        EXPECT_EQ(g.question_state, before.question_state) << c.what;
        EXPECT_EQ(g.questions_owed, before.questions_owed) << c.what;
        EXPECT_EQ(g.company_price, before.company_price) << c.what;
        EXPECT_EQ(g.company_momentum, before.company_momentum) << c.what;
        EXPECT_EQ(random_draw_count(), 0u) << c.what;
    }
}

class BannerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g = small_world();
        initgraph(screen);
        // Comes after initgraph, which in BGI resets the text style, and before the layout is
        // measured.
        settextstyle(SMALL_FONT, HORIZ_DIR, 4);
        measure_layout(g);
        g.investor_cash[0] = 1234;
        g.portfolio_value = 5678;
        // No real figure here is -1, so the first draw_header finds the fields changed and draws
        // them.
        g.shown_cash = g.shown_portfolio = g.shown_total = -1;
        random_seed(4242);
        pose_question(g, 1);
        // Without an owed question the answer in the test would be ignored and the banner would
        // stay.
        g.questions_owed = 1;
    }
    // Copies the pixels line by line, with the line at row_height included, so two results can be
    // compared as a whole.
    std::vector<uint8_t> header_row(const Screen& s) const {
        std::vector<uint8_t> row;
        for (int y = 0; y <= g.row_height; ++y)
            for (int x = 0; x < 640; ++x) row.push_back(s.get(x, y));
        return row;
    }

    Screen screen;
    GameState g;
};

TEST_F(BannerTest, TheHeaderComesBackWholeTheTickAfterAnAnswer) {
    const int16_t kind = g.question_state;
    // Puts the posed question aside for a moment, because draw_header leaves the header alone
    // while one is pending; its kind is restored before the banner is drawn.
    g.question_state = kQuestionNone;
    draw_header(g);  // the header as it was before the question
    const std::vector<uint8_t> plain = header_row(screen);
    g.question_state = kind;
    draw_question_banner(g, 0);
    const std::vector<uint8_t> banner = header_row(screen);
    draw_header(g);  // a pending question keeps the banner
    EXPECT_EQ(header_row(screen), banner);
    // Leaves the state at kQuestionAnswered, which tells the next draw_header to redraw
    // everything. Going straight to kQuestionNone would leave the banner standing, since the shown
    // figures still match. That draw_header then sets kQuestionNone, so the full redraw happens
    // once.
    answer_question(g, kAnswerNo);
    EXPECT_EQ(header_row(screen), banner);  // the answer itself draws nothing
    draw_header(g);  // no value changed, yet all three fields are drawn over the banner
    EXPECT_EQ(header_row(screen), plain);
    EXPECT_EQ(g.question_state, kQuestionNone);
}

}  // namespace
