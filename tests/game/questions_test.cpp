// The board questions against the rules model (support/rules_model.h): the daily trigger and its
// count, the day-start search, the two banner lines against the model's own copy of the word
// tables, the answers and the header after an answer.
#include "game/questions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/crt.h"
#include "platform/graphics.h"
#include "platform/screen.h"
#include "screen/layout.h"
#include "screen/panels.h"
#include "screen/text.h"
#include "support/rules_model.h"

namespace {

Lcg lcg_at(uint32_t seed) {
    Lcg rng;
    rng.state = seed;
    return rng;
}

// The rules model of this world, its generator seeded as random_seed(seed) seeds the game's.
rules::Model model_at(const GameState& g, uint32_t seed) {
    return rules::Model::at(g, PlayState{}, seed);
}

// The first seed whose numbers satisfy the predicate.
uint32_t seed_where(const std::function<bool(Lcg&)>& wanted) {
    for (uint32_t seed = 1;; ++seed) {
        Lcg probe = lcg_at(seed);
        if (wanted(probe)) return seed;
    }
}

// A seed whose first number is 1 modulo 100 (a hit), or not (a miss).
uint32_t seed_with_first(bool hit) {
    return seed_where([hit](Lcg& r) { return (r.next() % 100 == 1) == hit; });
}

std::string utf8(const std::array<char, kQuestionLineSize>& line) {
    return cp437_to_utf8(line.data());
}

// Ten companies with supplies of 40 and names with a dotted vowel.
GameState small_world() {
    GameState g;
    for (size_t k = 0; k < kCompanies; ++k) {
        std::strcpy(g.company_name[k].data(), "P\x94rssi Oy ");
        g.company_name[k][10] = static_cast<char>('A' + k);
        g.company_price[k] = 5000;
        g.share_supply[k] = 40;
    }
    return g;
}

TEST(OfferQuestion, DrawsOneNumberWithoutAMajority) {
    GameState g = small_world();
    g.holdings = {0, 19, 0, 14, 0, 0, 0, 0, 0, 0};
    random_seed(3);
    Lcg rng = lcg_at(3);
    for (int day = 0; day < 50; ++day)
        for (int16_t k = 0; k < 10; ++k) {
            const uint64_t before = random_draw_count();
            offer_question(g, k);
            ASSERT_EQ(random_draw_count() - before, 1u);
            rng.next();
        }
    EXPECT_EQ(random_number(), rng.next());
    EXPECT_EQ(g.questions_owed, 0);
}

TEST(OfferQuestion, AHitPosesWhenNoneIsOwedAndOtherwiseOnlyCounts) {
    struct Case {
        const char* what;
        bool hit;
        int32_t holdings;  // of a supply of 40
        int16_t owed_before;
        int16_t state_before;
        int16_t owed_after;
        bool poses;
    };
    const Case cases[] = {
        {"hit, half held, none owed", true, 20, 0, kQuestionNone, 1, true},
        {"hit, half held, none owed, just answered", true, 20, 0, kQuestionAnswered, 1, true},
        {"hit, all held, two owed", true, 40, 2, kQuestionGood, 3, false},
        {"hit, half held, one owed, not yet posed", true, 20, 1, kQuestionNone, 2, false},
        {"hit, less than half", true, 19, 0, kQuestionNone, 0, false},
        {"miss, half held", false, 20, 0, kQuestionNone, 0, false},
        {"miss, half held, one owed", false, 25, 1, kQuestionBad, 1, false},
    };
    for (const Case& c : cases) {
        GameState g = small_world();
        g.holdings[6] = c.holdings;
        g.questions_owed = c.owed_before;
        g.question_state = c.state_before;
        g.question_company = 3;
        const uint32_t seed = seed_with_first(c.hit);
        rules::Model m = model_at(g, seed);
        m.offer(6);
        random_seed(seed);
        offer_question(g, 6);
        EXPECT_EQ(g.questions_owed, c.owed_after) << c.what;
        EXPECT_EQ(m.g.questions_owed, c.owed_after) << c.what;
        EXPECT_EQ(random_draw_count(), c.poses ? 5u : 1u) << c.what;
        EXPECT_EQ(m.draws, random_draw_count()) << c.what;
        EXPECT_EQ(m.posed, c.poses ? 1 : 0) << c.what;
        if (c.poses) {
            EXPECT_EQ(g.question_company, 6) << c.what;
            EXPECT_EQ(m.g.question_company, 6) << c.what;
            EXPECT_EQ(g.question_state, m.g.question_state) << c.what;
            EXPECT_EQ(utf8(g.question_line1), m.line1) << c.what;
            EXPECT_EQ(utf8(g.question_line2), m.line2) << c.what;
        } else {
            EXPECT_EQ(g.question_state, c.state_before) << c.what;
            EXPECT_EQ(g.question_company, 3) << c.what;
            EXPECT_EQ(g.question_line1[0], '\0') << c.what;
        }
    }
}

TEST(PoseQuestion, LinesFollowTheTablesForSeededDraws) {
    std::vector<uint32_t> seeds = {1, 2, 77, 4242, 31337};
    // Both kinds, and the bad question that ends in its own question mark.
    seeds.push_back(seed_where([](Lcg& r) { return r.next(), r.next(), r.next() % 2 == 0; }));
    seeds.push_back(seed_where([](Lcg& r) { return r.next(), r.next(), r.next() % 2 == 1; }));
    const uint32_t double_mark = seed_where([](Lcg& r) {
        r.next(), r.next();
        return r.next() % 2 == 1 && r.next() % 18 == 9;
    });
    seeds.push_back(double_mark);
    for (uint32_t seed : seeds) {
        GameState g = small_world();
        g.question_line1[0] = 'x';  // an earlier question's lines are replaced, not extended
        g.question_line2[0] = 'y';
        rules::Model m = model_at(g, seed);
        m.pose(4);
        random_seed(seed);
        pose_question(g, 4);
        EXPECT_EQ(random_draw_count(), 4u);
        EXPECT_EQ(m.draws, 4u);
        EXPECT_EQ(utf8(g.question_line1), m.line1) << seed;
        EXPECT_EQ(utf8(g.question_line2), m.line2) << seed;
        EXPECT_EQ(m.line1.rfind("Pörssi Oy E:n ", 0), 0u) << m.line1;
        EXPECT_EQ(g.question_state, m.g.question_state) << seed;
        EXPECT_EQ(g.question_company, 4);
        EXPECT_EQ(g.questions_owed, 0);
    }
    GameState g = small_world();
    random_seed(double_mark);
    pose_question(g, 0);
    EXPECT_EQ(utf8(g.question_line2), "'Aletaanko sorvaamaan suolta?\?' (Paina K/E)");
}

TEST(PoseQuestion, EveryEntryOfTheWordTablesIsTheCopys) {
    // Each role, verb and question in turn, by a seed whose draws pick it: the game's lines
    // against those the model makes from its own copy of the tables, so a wrong entry on either
    // side shows. The draws are role, verb, kind (1 good, 2 bad) and question.
    struct Table {
        const char* what;
        int32_t size;
        int draw;      // the draw that picks the entry
        int16_t kind;  // the kind the question must be, or 0 for any
    };
    const Table tables[] = {
        {"role", 19, 0, 0},
        {"verb", 13, 1, 0},
        {"good question", 13, 3, 1},
        {"bad question", 18, 3, 2},
    };
    for (const Table& t : tables) {
        std::set<std::string> lines;
        for (int32_t entry = 0; entry < t.size; ++entry) {
            const uint32_t seed = seed_where([&](Lcg& r) {
                int32_t d[4];
                for (int32_t& v : d) v = r.next();
                return d[t.draw] % t.size == entry && (t.kind == 0 || d[2] % 2 + 1 == t.kind);
            });
            GameState g = small_world();
            rules::Model m = model_at(g, seed);
            m.pose(1);
            random_seed(seed);
            pose_question(g, 1);
            const std::string what = std::string(t.what) + " " + std::to_string(entry);
            EXPECT_EQ(utf8(g.question_line1), m.line1) << what;
            EXPECT_EQ(utf8(g.question_line2), m.line2) << what;
            if (t.kind != 0) {
                EXPECT_EQ(g.question_state, t.kind) << what;
            }
            lines.insert(t.draw < 2 ? m.line1 : m.line2);
        }
        // Every entry was reached: each gave a line of its own.
        EXPECT_EQ(lines.size(), static_cast<size_t>(t.size)) << t.what;
    }
}

TEST(PoseQuestion, TheLongestLinesFitWhole) {
    // A company name of the full 51 bytes, the longest role (18) and verb (13), and the longest
    // question (67): 87 and 82 bytes, both within the 119 a line holds.
    GameState g = small_world();
    std::memset(g.company_name[2].data(), 'N', kCompanyNameSize - 1);
    g.company_name[2][kCompanyNameSize - 1] = '\0';
    const uint32_t seed = seed_where([](Lcg& r) {
        return r.next() % 19 == 7 && r.next() % 13 == 9 && r.next() % 2 == 0 && r.next() % 13 == 5;
    });
    random_seed(seed);
    pose_question(g, 2);
    EXPECT_EQ(std::strlen(g.question_line1.data()), 87u);
    EXPECT_EQ(std::strlen(g.question_line2.data()), 82u);
    EXPECT_EQ(utf8(g.question_line1),
              std::string(51, 'N') + ":n hätäinen pikkupomo kysyy tyhmänä:");
}

TEST(SeekOwedQuestion, TheLastOfFiveMajorityDrawsStands) {
    struct Case {
        const char* what;
        std::vector<int> held;  // companies of which the player holds half
    };
    const Case cases[] = {
        {"none held", {}},
        {"one held", {3}},
        {"three held", {0, 5, 9}},
        {"all held", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases)
        for (uint32_t seed : {5u, 99u, 1234u}) {
            GameState g = small_world();
            for (int k : c.held) g.holdings[static_cast<size_t>(k)] = 20;
            g.holdings[7] = c.held.size() == 10 ? 40 : 19;  // just below half unless all held
            g.questions_owed = 2;
            g.question_state = kQuestionAnswered;
            rules::Model m = model_at(g, seed);
            m.seek();
            random_seed(seed);
            seek_owed_question(g);

            // Five draws of a company, and four more for each question posed.
            const std::string what = std::string(c.what) + " seed " + std::to_string(seed);
            EXPECT_EQ(m.draws, 5u + 4u * static_cast<uint64_t>(m.posed)) << what;
            EXPECT_EQ(random_draw_count(), m.draws) << what;
            EXPECT_EQ(g.questions_owed, 2) << what;
            if (c.held.empty()) {
                EXPECT_EQ(m.posed, 0) << what;
            }
            if (c.held.size() == 10) {
                EXPECT_EQ(m.posed, 5) << what;  // each draw poses anew
            }
            if (m.posed == 0) {
                EXPECT_EQ(g.question_state, kQuestionAnswered) << what;
                EXPECT_EQ(g.question_line1[0], '\0') << what;
                continue;
            }
            EXPECT_EQ(g.question_company, m.g.question_company) << what;
            EXPECT_EQ(g.question_state, m.g.question_state) << what;
            EXPECT_EQ(utf8(g.question_line1), m.line1) << what;
            EXPECT_EQ(utf8(g.question_line2), m.line2) << what;
        }
}

// The two numbers of a "k": f, then the flip (1 of 10 turns the change around).
uint32_t seed_for_yes(int f, bool flipped) {
    return seed_where(
        [=](Lcg& r) { return r.next() % 10 == f && (r.next() % 10 == 1) == flipped; });
}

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
        g.question_company = 8;
        g.question_state = c.kind;
        g.questions_owed = 3;
        g.company_price[8] = c.price;
        g.company_momentum[8] = c.momentum;
        const uint32_t seed = seed_for_yes(c.f, c.flipped);
        rules::Model expected = model_at(g, seed);
        expected.answer(c.key == kAnswerYes);
        random_seed(seed);
        answer_question(g, c.key);

        EXPECT_EQ(g.company_price, expected.g.company_price) << c.what;
        EXPECT_EQ(g.company_momentum, expected.g.company_momentum) << c.what;
        EXPECT_EQ(random_draw_count(), c.key == kAnswerYes ? 2u : 0u) << c.what;
        EXPECT_EQ(expected.draws, random_draw_count()) << c.what;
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
        GameState g = small_world();
        g.question_state = c.kind;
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
        settextstyle(SMALL_FONT, HORIZ_DIR, 4);
        measure_layout(g);
        g.investor_cash[0] = 1234;
        g.portfolio_value = 5678;
        g.shown_cash = g.shown_portfolio = g.shown_total = -1;
        random_seed(4242);
        pose_question(g, 1);
        g.questions_owed = 1;
    }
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
    g.question_state = kQuestionNone;
    draw_header(g);  // the header as it was before the question
    const std::vector<uint8_t> plain = header_row(screen);
    g.question_state = kind;
    draw_question_banner(g, 0);
    const std::vector<uint8_t> banner = header_row(screen);
    draw_header(g);  // a pending question keeps the banner
    EXPECT_EQ(header_row(screen), banner);
    answer_question(g, kAnswerNo);
    EXPECT_EQ(header_row(screen), banner);  // the answer itself draws nothing
    draw_header(g);  // no value changed, yet all three fields are drawn over the banner
    EXPECT_EQ(header_row(screen), plain);
    EXPECT_EQ(g.question_state, kQuestionNone);
}

}  // namespace
