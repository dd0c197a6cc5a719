/*
 * Builds each industry name from two draws, a stem and then a suffix, appended to the fixed name
 * field. The language only selects which pair of tables is read. Compile-time checks hold the
 * Finnish and English tables to the same row counts and bands, so the same random numbers pick
 * matching rows in both languages.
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

// Drawn modulo 21: a draw of 17 falls in the band 16 to 17 and gives "tuonti", while "mafia" has
// 18 alone.
constexpr BandedWord<16> industry_suffixes[] = {
    {9, "teollisuus"}, {15, "kauppa"}, {17, "tuonti"}, {18, "mafia"}, {20, "rikollisuus"},
};

// In English the two stand apart ("Potato industry", "Cat mafia"): the same rows and bands.
constexpr Word english_industry_stems[] = {
    "Potato", "Car",   "Machine", "Ham",        "Sausage", "Moose", "Chicken",
    "Export", "Milk",  "Crisps",  "Everything", "Scam",    "Pussy", "Cat",
    "Face",   "Jorma", "Rubber",  "Undies",     "Gut",
};

// The leading space belongs to the suffix, so names are appended the same way in both languages.
constexpr BandedWord<16> english_industry_suffixes[] = {
    {9, " industry"}, {15, " trade"}, {17, " imports"}, {18, " mafia"}, {20, " crime"},
};

static_assert(std::size(industry_stems) == 19 &&
              std::size(english_industry_stems) == std::size(industry_stems));
static_assert(bands_in_order(industry_suffixes) && industry_suffixes[4].last == 20);
static_assert(std::size(english_industry_suffixes) == std::size(industry_suffixes));

constexpr bool same_bands() {
    // Indexing both tables by the Finnish size relies on the check above that they are equally
    // long.
    for (size_t i = 0; i < std::size(industry_suffixes); ++i)
        if (industry_suffixes[i].last != english_industry_suffixes[i].last) return false;
    return true;
}
static_assert(same_bands(), "one draw must pick the same band in either language");

// "Ohutsuoli" and "rikollisuus" make 9 + 11 = 20 bytes, so the field needs at least 21 with the
// terminating zero.
constexpr size_t kLongestIndustryName =
    longest_word(industry_stems) + longest_word(industry_suffixes);
constexpr size_t kLongestEnglishIndustryName =
    longest_word(english_industry_stems) + longest_word(english_industry_suffixes);
static_assert(kLongestIndustryName + 1 <= kIndustryNameSize &&
                  kLongestEnglishIndustryName + 1 <= kIndustryNameSize,
              "the longest industry name must fit its field whole");

// Returns a reference to the whole array, not a pointer, because uniform_word takes its modulus
// from the array's size. The 19 here, and the 5 below, must change with the tables.
const Word (&stems(Language language))[19] {
    return in_language(language, industry_stems, english_industry_stems);
}
const BandedWord<16> (&suffixes(Language language))[5] {
    return in_language(language, industry_suffixes, english_industry_suffixes);
}

}  // namespace

void make_industry_names(GameState& g, Language language) {
    for (auto& name : g.industry_name) {
        name[0] = '\0';
        // Two separate statements keep the stem's draw ahead of the suffix's.
        append_text(name, uniform_word(stems(language)));
        append_text(name, banded_word(suffixes(language)));
    }
}

// The Finnish counts serve both languages, as the checks above make them equal.
size_t industry_table_rows(IndustryTable table) {
    return table == IndustryTable::stems ? std::size(industry_stems) : std::size(industry_suffixes);
}

const char* industry_table_word(IndustryTable table, size_t row, Language language) {
    return table == IndustryTable::stems ? stems(language)[row].c_str()
                                         : suffixes(language)[row].word.c_str();
}
