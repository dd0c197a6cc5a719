// Company names: seeded cases for every shape and band, the spacing and legal-form invariants
// over many seeds, and the longest name the tables can form held whole.
#include "names/company_names.h"

#include <gtest/gtest.h>

#include <string>

#include "names/names_test_support.h"
#include "platform/cp437_text.h"
#include "platform/platform.h"

namespace {

constexpr DrawBand kWhole{0, 9};
constexpr DrawBand kGenitiveNoun{10, 59};
constexpr DrawBand kConnected{60, 69};
constexpr DrawBand kGenitiveAdjectiveNoun{70, 89};
constexpr DrawBand kAdjectiveGenitiveNoun{90, 99};

// Company 0's name for a seed. The comments give the draws: the shape s, then the row of each
// word in order, the legal form's draw (mod 14) last.
constexpr SeededName kCases[] = {
    {0, kWhole, "Hei, mult tippu ruokaa Ab"},                           // s=0: 8, 4
    {11, kWhole, "Nyt perustettiin firma Oyj"},                         // s=9: 10, 1
    {309, kWhole, "Nappi Ry"},                                          // s=4: 5, 5
    {114, kGenitiveNoun, "Suomen Ohutsuoli Ab"},                        // s=10: 17, 14, 4
    {1, kGenitiveNoun, "Helsingin Napa Oy"},                            // s=46: 16, 0, 12
    {38, kGenitiveNoun, "Mutsin Napa Ab"},                              // s=59: 10, 0, 3
    {92, kConnected, "Naapurin Kurkkulaatikko ja Kurkkulaatikko Oyj"},  // s=60: 11, 15, 4, 15, 0
    {77, kConnected, "Helsingin Pissabusiness & Mäkärä Oyj"},           // s=65: 16, 13, 1, 10, 1
    {98, kConnected, "Valaan Napahiki sekä Lypsy Ab"},                  // s=69: 9, 9, 0, 2, 3
    {8, kGenitiveAdjectiveNoun, "Jorman Oma Jorma Ry"},                 // s=70: 1, 6, 18, 5
    {268, kGenitiveAdjectiveNoun, "Mutsin Menestyvä Naurattaja Ltd"},   // s=73: 10, 11, 6, 6
    {30, kGenitiveAdjectiveNoun, "Jaakon Naurettava Lypsy Oy"},         // s=89: 6, 4, 2, 10
    {223, kAdjectiveGenitiveNoun, "Railakas Valaan Naurattaja Ky"},     // s=90: 8, 9, 6, 7
    {144, kAdjectiveGenitiveNoun, "Kaikkitietävä Tampereen Pissabusiness Ltd"},  // s=99
};

TEST(CompanyNames, SeededCasesReachEveryShapeAndBand) {
    for (const SeededName& c : kCases) {
        ASSERT_TRUE(c.shape.holds(Lcg{c.seed}.next() % 100)) << "seed " << c.seed;
        random_seed(c.seed);
        GameState g;
        make_company_names(g);
        EXPECT_EQ(cp437_to_utf8(g.company_name[0].data()), c.name) << "seed " << c.seed;
    }
}

TEST(CompanyNames, EachDrawIsTakenAsItsWordIsAppended) {
    // Shape, five words and the legal form: six numbers for this connected name, and the next
    // company starts at the seventh.
    random_seed(98);
    GameState g;
    make_company_names(g);
    Lcg lcg{98};
    for (int i = 0; i < 6; ++i) lcg.next();
    random_seed(lcg.state);
    GameState next;
    make_company_names(next);
    EXPECT_EQ(cp437_to_utf8(g.company_name[1].data()), cp437_to_utf8(next.company_name[0].data()));
}

TEST(CompanyNames, SpacedCleanlyAndEndingInALegalForm) {
    const std::string forms[] = {"Oyj", "Ab", "Ry", "Ltd", "Ky", "Oy"};
    for (uint32_t seed = 0; seed < 3000; ++seed) {
        random_seed(seed);
        GameState g;
        make_company_names(g);
        for (const auto& field : g.company_name) {
            const std::string name = terminated(field);
            SCOPED_TRACE("seed " + std::to_string(seed) + ": " + cp437_to_utf8(name.c_str()));
            expect_clean_spacing(name);
            const size_t last_space = name.rfind(' ');
            ASSERT_NE(last_space, std::string::npos);
            const std::string form = name.substr(last_space + 1);
            EXPECT_NE(std::find(std::begin(forms), std::end(forms), form), std::end(forms));
        }
    }
}

TEST(CompanyNames, TheLongestNameIsHeldWhole) {
    // This state draws s=69, "J. Pulkkisen", "Kurkkulaatikko", "sekä", "Kurkkulaatikko", "Oyj":
    // 51 characters, the most any shape can reach.
    random_seed(2792144);
    GameState g;
    make_company_names(g);
    const std::string longest = "J. Pulkkisen Kurkkulaatikko sekä Kurkkulaatikko Oyj";
    EXPECT_EQ(cp437_to_utf8(g.company_name[0].data()), longest);
    EXPECT_EQ(terminated(g.company_name[0]).size(), 51u);
}

}  // namespace
