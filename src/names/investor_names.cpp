/*
 * Picks a shape for each investor's name with one draw, then builds the name in place from the
 * word tables with one more draw per word. A whole name thus takes two draws, a first name and
 * surname three, and a name with a nickname four. The draws share one generator, so adding,
 * dropping or reordering one shifts the numbers that later names get.
 */
#include "names/investor_names.h"

#include <algorithm>
#include <iterator>

#include "names/word_table.h"

namespace {

using Word = Cp437<26>;

constexpr Word investor_whole_names[] = {
    "Pornosijoittajat Oyj",
    "Nimetön juppi",
    "Känniäijä",
    "Sijoitus Oy",
    "Kalevi",
    "Ameeba",
    "Joulupuuro",
    "Kissa Naunau",
    "Naapurin koira",
    "Kuninkaan täti",
    "Pasha Porkkana",
    "Ärsyttävä feministi",
    "Taulun nainen",
    "Nyrkkeilijä Nuutti",
    "Maukka Perusjätkä",
    "Jasso-kissa",
    "Maalari Manninen",
    "Diktaattori perheineen",
    "Del Monte -mies",
    "Veli Viuhka",
    "Bändin se pitempi",
    "Merita Pankin osakekerho",
    "Yläkerran mummo",
    "Mikki, Iines ja Tupu",
    "Feikkikuningas",
};

constexpr Word investor_first_names[] = {
    "Jorma",   "Hanna",      "Maukku",    "Helmi",  "Tero",   "Peppu",  "Gynther",
    "Seppo",   "Arska",      "Jokke",     "Hirvi",  "Peruna", "Naakka", "Kalle",
    "Hillevi", "Mollamaija", "Teletappi", "Antero", "Reino",
};

constexpr Word investor_nicknames[] = {
    "The Investor",   "Silmäsuoli",       "Perunanhaistelija", "Luuseri",   "Navantökkijä",
    "Hiilipulla",     "Pörssihai",        "Voittaja",          "Pippeli",   "Jore",
    "Kaasukuningas",  "Tappokone",        "Venepakolainen",    "Daiju",     "Takaraivo",
    "Kautsunnokkija", "Navankutittelija", "Osakkeensyöjä",     "Takatukka",
};

constexpr Word investor_surnames[] = {
    "Pulkkinen",    "Kautsuhirvi",  "Virtanen",    "von Peruna", "Tavastkenkä",
    "Hilkanpoika",  "Jormantyttö",  "Naamapää",    "Hiilesmaa",  "Pepunpeppu",
    "Palsternakka", "Terontero",    "Naukuvainen", "Paksusuoli", "Hirvi",
    "Peruna",       "Pulkkisjorma", "Svedupelle",  "Lahtinen",
};

// The row count is the modulus of the draw, so adding or removing a row changes which word a given
// random number picks.
static_assert(std::size(investor_whole_names) == 25 && std::size(investor_first_names) == 19 &&
              std::size(investor_nicknames) == 19 && std::size(investor_surnames) == 19);

// A first name is followed by a space; a nickname stands in apostrophes with a space after it.
constexpr size_t kFirst = longest_word(investor_first_names) + 1;
constexpr size_t kNickname = longest_word(investor_nicknames) + 3;
constexpr size_t kSurname = longest_word(investor_surnames);
// "Mollamaija" and its space take 11 bytes, "Perunanhaistelija" with its marks 20 and
// "Palsternakka" 12, 43 in all; the longest whole name takes 24.
constexpr size_t kLongestInvestorName = std::max(
    {longest_word(investor_whole_names), kFirst + kNickname + kSurname, kFirst + kSurname});
static_assert(kLongestInvestorName + 1 == kInvestorNameSize,
              "investor_name must hold the longest investor name whole, and no more");

// The shape draw is 0..99: below 30 gives a whole name, 30..49 a nickname between the names, 50
// and up just first name and surname. A draw of 42 fails the first test and passes the second.
void make_investor_name(std::array<char, kInvestorNameSize>& name) {
    name[0] = '\0';
    const int32_t shape = random_mod(100);
    if (shape < 30) {
        append_text(name, uniform_word(investor_whole_names));
        return;
    }
    append_text(name, uniform_word(investor_first_names));
    append_text(name, " ");
    if (shape < 50) {
        const char* nickname = uniform_word(investor_nicknames);
        append_text(name, "'");
        append_text(name, nickname);
        append_text(name, "' ");
    }
    append_text(name, uniform_word(investor_surnames));
}

}  // namespace

void make_investor_names(GameState& g) {
    for (auto& name : g.investor_name) make_investor_name(name);
}
