/*
 * Builds random company names from constexpr word tables. One draw picks a name's shape, then each
 * part is drawn and appended to the fixed field, a legal form last. A uniform table is indexed by
 * the draw itself, while a banded one weights its words by the width of their bands. Compile-time
 * checks tie the tables to their row counts, band ends and the field size, so editing a word can
 * stop the build. The table functions at the end read the same rows without drawing.
 */
#include "names/company_names.h"

#include <algorithm>
#include <iterator>

#include "names/word_table.h"

namespace {

using Word = Cp437<24>;

// A Word holds at most 23 code page 437 bytes; a longer literal does not compile.
constexpr Word company_whole_names[] = {
    "Haista vittu",
    "Haista ite",
    "Nukutaanko",
    "Jalkamehulaiva",
    "Tiskit on tiskattava",
    "Nappi",
    "Imurinulkoilutus",
    "Kaalipellolla on kivaa",
    "Hei, mult tippu ruokaa",
    "Kakka- ja pissaleikit",
    "Nyt perustettiin firma",
    "Jekke ja Temmi",
    "Hernelakkapapu",
};

constexpr Word company_genitives[] = {
    "Pulkkisen", "Jorman",    "J. Pulkkisen", "Viitasaaren", "Kouvolan",
    "Petunian",  "Jaakon",    "Kanojen",      "Tammisaaren", "Valaan",
    "Mutsin",    "Naapurin",  "Niskavuoren",  "Perttulan",   "Joroisten",
    "Meidän",    "Helsingin", "Suomen",       "Tampereen",
};

constexpr Word company_nouns[] = {
    "Napa",           "Kosto",         "Lypsy",       "Jauho",         "Kalsari",
    "Tikkitakki",     "Naurattaja",    "Takaraivo",   "Perse",         "Napahiki",
    "Mäkärä",         "Firma",         "Näärännäppy", "Pissabusiness", "Ohutsuoli",
    "Kurkkulaatikko", "Puikulaperuna", "Bibbeli",     "Jorma",
};

constexpr Word company_adjectives[] = {
    "Punainen", "Hermeettinen",  "Kaikkitietävä",  "Naukuva",   "Naurettava", "Kutiava",
    "Oma",      "Kaakeloitu",    "Railakas",       "Viimeinen", "Suuri",      "Menestyvä",
    "Kauhia",   "Sammaloitunut", "Lämminhenkinen", "Hajuton",   "Laulava",
};

// Drawn modulo 10: 0 gives "sekä", 1 to 3 "&" and 4 to 9 "ja".
constexpr BandedWord<8> company_connectors[] = {{0, "sekä"}, {3, "&"}, {9, "ja"}};

// Drawn modulo 14: "Oyj" takes 0 to 2, "Ab" 3 and 4, the next three one value each, and "Oy" the
// six from 8 to 13.
constexpr BandedWord<8> company_legal_forms[] = {
    {2, "Oyj"}, {4, "Ab"}, {5, "Ry"}, {6, "Ltd"}, {7, "Ky"}, {13, "Oy"},
};

// The row count is the modulus of the draw, so adding or removing a row changes which word a given
// random number picks.
static_assert(std::size(company_whole_names) == 13 && std::size(company_genitives) == 19 &&
              std::size(company_nouns) == 19 && std::size(company_adjectives) == 17);
static_assert(bands_in_order(company_connectors) && company_connectors[2].last == 9);
static_assert(bands_in_order(company_legal_forms) && company_legal_forms[5].last == 13);

// Every element is followed by one space, then comes the legal form.
constexpr size_t kWhole = longest_word(company_whole_names) + 1;
constexpr size_t kGenitive = longest_word(company_genitives) + 1;
constexpr size_t kNoun = longest_word(company_nouns) + 1;
constexpr size_t kAdjective = longest_word(company_adjectives) + 1;
constexpr size_t kConnector = longest_word(company_connectors) + 1;
// Each entry of the max matches one shape in make_company_name, and a new shape needs its own
// entry here. The longest is genitive, noun, connector, noun: 13 + 15 + 5 + 15 bytes with their
// spaces, plus 3 for the legal form, makes 51.
constexpr size_t kLongestCompanyName =
    std::max({kWhole, kGenitive + kNoun, kGenitive + kNoun + kConnector + kNoun,
              kGenitive + kAdjective + kNoun, kAdjective + kGenitive + kNoun}) +
    longest_word(company_legal_forms);
// The test is for equality, so shortening the longest word fails it too; 51 bytes and the
// terminating zero need a field of 52.
static_assert(kLongestCompanyName + 1 == kCompanyNameSize,
              "company_name must hold the longest company name whole, and no more");

// The table's type selects the overload: plain words are drawn by row, banded words by band. Both
// cost one draw.
template <size_t Size, size_t Capacity, size_t N>
void append_element(std::array<char, Size>& name, const Cp437<Capacity> (&table)[N]) {
    append_text(name, uniform_word(table));
    append_text(name, " ");
}

template <size_t Size, size_t Capacity, size_t N>
void append_element(std::array<char, Size>& name, const BandedWord<Capacity> (&table)[N]) {
    append_text(name, banded_word(table));
    append_text(name, " ");
}

void make_company_name(std::array<char, kCompanyNameSize>& name) {
    // append_text starts at the first zero byte, so without this the new name would be added to
    // the old one.
    name[0] = '\0';
    // Out of 100 values, 10 give a whole name, 50 genitive and noun, 10 two nouns with a
    // connector, 20 genitive first with an adjective, and 10 adjective first.
    const int32_t shape = random_mod(100);
    if (shape < 10) {
        append_element(name, company_whole_names);
    } else if (shape < 60) {
        append_element(name, company_genitives);
        append_element(name, company_nouns);
    } else if (shape < 70) {
        append_element(name, company_genitives);
        append_element(name, company_nouns);
        append_element(name, company_connectors);
        // A second, independent draw from the same table, so both nouns can be the same word.
        append_element(name, company_nouns);
    } else if (shape < 90) {
        append_element(name, company_genitives);
        append_element(name, company_adjectives);
        append_element(name, company_nouns);
    } else {
        append_element(name, company_adjectives);
        append_element(name, company_genitives);
        append_element(name, company_nouns);
    }
    // The space left by the last element separates the legal form, which gets none after it.
    append_text(name, banded_word(company_legal_forms));
}

}  // namespace

void make_company_names(GameState& g) {
    for (auto& name : g.company_name) make_company_name(name);
}

size_t company_table_rows(CompanyTable table) {
    switch (table) {
        case CompanyTable::whole_names: return std::size(company_whole_names);
        case CompanyTable::genitives: return std::size(company_genitives);
        case CompanyTable::nouns: return std::size(company_nouns);
        case CompanyTable::adjectives: return std::size(company_adjectives);
        case CompanyTable::connectors: return std::size(company_connectors);
        case CompanyTable::legal_forms: return std::size(company_legal_forms);
    }
    // Reached only for a value that is none of the enumerators.
    return 0;
}

// The row is not checked: it must be below company_table_rows(table). The pointer leads into a
// constant table and stays valid for the whole run.
const char* company_table_word(CompanyTable table, size_t row) {
    switch (table) {
        case CompanyTable::whole_names: return company_whole_names[row].c_str();
        case CompanyTable::genitives: return company_genitives[row].c_str();
        case CompanyTable::nouns: return company_nouns[row].c_str();
        case CompanyTable::adjectives: return company_adjectives[row].c_str();
        case CompanyTable::connectors: return company_connectors[row].word.c_str();
        case CompanyTable::legal_forms: return company_legal_forms[row].word.c_str();
    }
    return "";
}
