// Investor names: seeded cases for every shape and its edges, the spacing and the nickname's
// apostrophes over many seeds, and the longest name held whole.
#include "names/investor_names.h"

#include <gtest/gtest.h>

#include <string>

#include "names/names_test_support.h"
#include "platform/cp437_text.h"
#include "platform/platform.h"

namespace {

constexpr DrawBand kWhole{0, 29};
constexpr DrawBand kNicknamed{30, 49};
constexpr DrawBand kTwoPart{50, 99};

// Investor 0's name for a seed. The comments give the draws: the shape s, then the rows.
constexpr SeededName kCases[] = {
    {0, kWhole, "Merita Pankin osakekerho"},                    // s=0: 21
    {136, kWhole, "Kuninkaan täti"},                            // s=29: 9
    {46, kNicknamed, "Kalle 'Pörssihai' Naamapää"},             // s=30: 13, 6, 7
    {117, kNicknamed, "Teletappi 'Kaasukuningas' Paksusuoli"},  // s=49: 16, 10, 13
    {27, kTwoPart, "Seppo Svedupelle"},                         // s=50: 7, 17
    {144, kTwoPart, "Seppo Lahtinen"},                          // s=99: 7, 18
};

TEST(InvestorNames, SeededCasesReachEveryShape) {
    for (const SeededName& c : kCases) {
        ASSERT_TRUE(c.shape.holds(Lcg{c.seed}.next() % 100)) << "seed " << c.seed;
        random_seed(c.seed);
        GameState g;
        make_investor_names(g);
        EXPECT_EQ(cp437_to_utf8(g.investor_name[0].data()), c.name) << "seed " << c.seed;
    }
}

// A nickname stands between a first name and a surname, in apostrophes with one space outside
// each of them; a name without one has no apostrophe.
void expect_nickname_in_place(const std::string& name) {
    const size_t open = name.find('\'');
    if (open == std::string::npos) return;
    const size_t close = name.find('\'', open + 1);
    ASSERT_NE(close, std::string::npos);
    EXPECT_EQ(name.find('\'', close + 1), std::string::npos);
    ASSERT_GT(open, 1u);
    EXPECT_EQ(name[open - 1], ' ');
    EXPECT_EQ(name.find(' '), open - 1);  // the first name is one word
    EXPECT_GT(close, open + 1);
    EXPECT_NE(name[open + 1], ' ');
    EXPECT_NE(name[close - 1], ' ');
    ASSERT_LT(close + 2, name.size());
    EXPECT_EQ(name[close + 1], ' ');
}

TEST(InvestorNames, SpacedCleanlyWithNicknamesInApostrophes) {
    int nicknamed = 0;
    for (uint32_t seed = 0; seed < 3000; ++seed) {
        random_seed(seed);
        GameState g;
        make_investor_names(g);
        for (const auto& field : g.investor_name) {
            const std::string name = terminated(field);
            SCOPED_TRACE("seed " + std::to_string(seed) + ": " + cp437_to_utf8(name.c_str()));
            expect_clean_spacing(name);
            expect_nickname_in_place(name);
            if (name.find('\'') != std::string::npos) ++nicknamed;
        }
    }
    EXPECT_GT(nicknamed, 0);
}

TEST(InvestorNames, TheLongestNameIsHeldWhole) {
    // s=40, "Mollamaija", "Perunanhaistelija", "Pulkkisjorma": 43 characters.
    random_seed(7211);
    GameState g;
    make_investor_names(g);
    EXPECT_EQ(cp437_to_utf8(g.investor_name[0].data()),
              "Mollamaija 'Perunanhaistelija' Pulkkisjorma");
    EXPECT_EQ(terminated(g.investor_name[0]).size(), 43u);
}

}  // namespace
