// Industry names: a seeded case for every edge of every suffix band, one word each, and the
// longest name held whole.
#include "names/industry_names.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "names/names_test_support.h"
#include "platform/cp437_text.h"
#include "platform/platform.h"

namespace {

struct SuffixCase {
    uint32_t seed;
    int32_t suffix_draw;  // the second number mod 21, which picks the suffix's band
    const char* name;
};

// Industry 0's name for a seed: the stem's row, then the suffix's draw.
constexpr SuffixCase kCases[] = {
    {18, 0, "Autoteollisuus"},      // stem 1
    {9, 9, "Perunateollisuus"},     // stem 0
    {0, 10, "Perunakauppa"},        // stem 0
    {8, 15, "Jormakauppa"},         // stem 15
    {4, 16, "Kalsarituonti"},       // stem 17
    {15, 17, "Vientituonti"},       // stem 7
    {26, 18, "Kautsumafia"},        // stem 16
    {11, 19, "Sipsirikollisuus"},   // stem 9
    {7, 20, "Huijausrikollisuus"},  // stem 11
};

TEST(IndustryNames, SeededCasesReachEverySuffixBand) {
    for (const SuffixCase& c : kCases) {
        Lcg lcg{c.seed};
        lcg.next();
        ASSERT_EQ(lcg.next() % 21, c.suffix_draw) << "seed " << c.seed;
        random_seed(c.seed);
        GameState g;
        make_industry_names(g);
        EXPECT_EQ(cp437_to_utf8(g.industry_name[0].data()), c.name) << "seed " << c.seed;
    }
}

TEST(IndustryNames, TwoDrawsPerIndustry) {
    random_seed(0);
    GameState g;
    make_industry_names(g);
    EXPECT_EQ(random_draw_count(), 8u);
    // Industry 1 of seed 7 starts where seed 7's first two numbers end.
    Lcg lcg{7};
    lcg.next();
    lcg.next();
    random_seed(7);
    make_industry_names(g);
    const std::string second = cp437_to_utf8(g.industry_name[1].data());
    random_seed(lcg.state);
    make_industry_names(g);
    EXPECT_EQ(cp437_to_utf8(g.industry_name[0].data()), second);
}

TEST(IndustryNames, OneCapitalisedWord) {
    for (uint32_t seed = 0; seed < 3000; ++seed) {
        random_seed(seed);
        GameState g;
        make_industry_names(g);
        for (const auto& field : g.industry_name) {
            const std::string name = terminated(field);
            SCOPED_TRACE("seed " + std::to_string(seed) + ": " + name);
            ASSERT_FALSE(name.empty());
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(name.front())));
            for (size_t i = 1; i < name.size(); ++i)
                EXPECT_TRUE(std::islower(static_cast<unsigned char>(name[i])));
        }
    }
}

TEST(IndustryNames, TheLongestNameFits) {
    random_seed(22);  // "Ohutsuoli" and "rikollisuus"
    GameState g;
    make_industry_names(g);
    EXPECT_EQ(cp437_to_utf8(g.industry_name[0].data()), "Ohutsuolirikollisuus");
}

}  // namespace
