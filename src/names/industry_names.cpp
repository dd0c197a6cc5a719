/*
 * Gives each industry a name by emptying its field, then appending one evenly drawn stem and one
 * suffix drawn from bands of unequal width.
 */
#include "names/industry_names.h"

#include <iterator>

#include "names/word_table.h"

namespace {

using Word = Cp437<16>;

constexpr Word industry_stems[] = {
    "Peruna", "Auto",  "Kone",   "Kinkku",  "Nakki",     "Hirvi",  "Kana",
    "Vienti", "Maito", "Sipsi",  "Moniala", "Huijaus",   "Pimppi", "Kissa",
    "Naama",  "Jorma", "Kautsu", "Kalsari", "Ohutsuoli",
};

// The draw runs 0..20: 0..9 gives "teollisuus", 16 gives "tuonti", and "mafia" has 18 alone.
constexpr BandedWord<16> industry_suffixes[] = {
    {9, "teollisuus"}, {15, "kauppa"}, {17, "tuonti"}, {18, "mafia"}, {20, "rikollisuus"},
};

static_assert(std::size(industry_stems) == 19);
static_assert(bands_in_order(industry_suffixes) && industry_suffixes[4].last == 20);

constexpr size_t kLongestIndustryName =
    longest_word(industry_stems) + longest_word(industry_suffixes);
static_assert(kLongestIndustryName + 1 <= kIndustryNameSize,
              "the longest industry name must fit its field whole");

}  // namespace

void make_industry_names(GameState& g) {
    for (auto& name : g.industry_name) {
        // append_text starts at the first zero byte, so an old name would otherwise stay in front.
        name[0] = '\0';
        append_text(name, uniform_word(industry_stems));
        append_text(name, banded_word(industry_suffixes));
    }
}
