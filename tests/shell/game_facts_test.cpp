// The game's facts for a page that reads it aloud: the company under the cursor, the player's
// cash, wealth and place, a pending question's lines and the winner, its texts as UTF-8 cut at a
// whole character.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/cp437.h"
#include "shell/window.h"

namespace {

template <size_t N>
void put(std::array<char, N>& field, const char* cp437) {
    std::strncpy(field.data(), cp437, N - 1);
}

struct Fixture {
    GameState g;
    PlayState play;
    Fixture() {
        play.year = 2000;
        play.cursor = 2;
        put(g.company_name[2], "P\x94rssi Oy");  // code page 437 'ö'
        put(g.industry_name[1], "S\x84hk\x94");  // 'ä', 'ö'
        g.company_industry[2] = 1;
        g.company_price[2] = 812;
        g.holdings[2] = 7;
        g.investor_cash[0] = 1000;
        g.portfolio_value = 5684;
        g.investor_row[0] = 4;
        put(g.question_line1, "Kysymys?");
        put(g.question_line2, "(Paina K/E)");
        put(g.investor_name[3], "Ahne \x8e");  // 'Ä'
    }
    GameFacts facts() const {
        GameFacts out;
        GameFactsReader(g, play).write_facts(out);
        return out;
    }
};

TEST(GameFacts, TellsTheCursorsCompanyAndThePlayersStandingInUtf8) {
    const Fixture f;
    const GameFacts facts = f.facts();
    EXPECT_TRUE(facts.in_play);
    EXPECT_EQ(facts.cursor, 2);
    EXPECT_STREQ(facts.company.data(), "Pörssi Oy");
    EXPECT_STREQ(facts.industry.data(), "Sähkö");
    EXPECT_EQ(facts.price, 812);
    EXPECT_EQ(facts.holding, 7);
    EXPECT_EQ(facts.cash, 1000);
    EXPECT_EQ(facts.wealth, 6684);
    EXPECT_EQ(facts.place, 5);
    EXPECT_EQ(facts.winner, -1);
    EXPECT_STREQ(facts.winner_name.data(), "");
}

TEST(GameFacts, TellsAQuestionOnlyWhileItIsPendingAndTheWinnersName) {
    struct Case {
        int16_t state;
        bool pending;
    };
    for (const Case c : {Case{kQuestionNone, false}, Case{kQuestionGood, true},
                         Case{kQuestionBad, true}, Case{kQuestionAnswered, false}}) {
        Fixture f;
        f.g.question_state = c.state;
        const GameFacts facts = f.facts();
        EXPECT_EQ(GameFactsReader(f.g, f.play).question_waiting(), c.pending) << c.state;
        EXPECT_EQ(facts.question, c.pending) << c.state;
        EXPECT_STREQ(facts.question_line1.data(), c.pending ? "Kysymys?" : "") << c.state;
        EXPECT_STREQ(facts.question_line2.data(), c.pending ? "(Paina K/E)" : "") << c.state;
    }
    Fixture f;
    f.g.question_state = kQuestionGood;
    f.play.year = 0;  // the title screens: nothing waits yet
    EXPECT_FALSE(GameFactsReader(f.g, f.play).question_waiting());
    f.play.year = 2003;
    f.play.winner = 3;
    EXPECT_EQ(f.facts().winner, 3);
    EXPECT_STREQ(f.facts().winner_name.data(), "Ahne Ä");
}

TEST(GameFacts, WealthWrapsAndALongTextIsCutAtAWholeCharacter) {
    Fixture f;
    f.g.investor_cash[0] = 2147483000;
    f.g.portfolio_value = 1000;
    EXPECT_EQ(f.facts().wealth, static_cast<int32_t>(2147484000u));
    // 118 box lines of three bytes each as UTF-8 fit in no 256-byte text: the cut keeps 84 of
    // them whole after the 'x', never a part of one.
    std::string line(1, 'x');
    line.append(kQuestionLineSize - 2, '\xC4');
    put(f.g.question_line1, line.c_str());
    f.g.question_state = kQuestionGood;
    const std::string told = f.facts().question_line1.data();
    std::string want(1, 'x');
    for (int i = 0; i < 84; ++i) want += "─";
    EXPECT_EQ(told, want);
}

}  // namespace
