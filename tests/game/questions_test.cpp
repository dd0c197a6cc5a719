// The board questions against the rules model (support/rules_model.h): the daily trigger and its
// count, the day-start search and the two banner lines against the model's own copy of the word
// tables.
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

}  // namespace
