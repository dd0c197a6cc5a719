// The board questions' rules written out once more for tests, independently of the game's code:
// the word tables as UTF-8, the composition of the two banner lines from the numbers drawn in
// the rules' order, and the answer's effect in 64 bits, reduced where the game's integers wrap.
#pragma once

#include <cstdint>
#include <string>

#include "state/game_state.h"
#include "support/market_rules.h"

namespace rules {

inline const char* const kRoles[19] = {
    "toimitusjohtaja", "maskotti",        "sihteeri",           "työntekijä",     "tyhmä hallitus",
    "kopiokone",       "puhelinvastaaja", "hätäinen pikkupomo", "kusipääjohtaja", "siivooja",
    "pallokala",       "terapeutti",      "Jorma-pomo",         "pomon mutsi",    "huijarijohtaja",
    "duunari",         "perunankuorija",  "pomon mersu",        "Ohutsuoli",
};
inline const char* const kVerbs[13] = {
    "kysyy",   "utelee", "haistattelee",  "marmattaa", "tiedustelee", "puhelee", "sanoo",
    "heittää", "naukuu", "kysyy tyhmänä", "pälättää",  "pätee",       "epäröi",
};
inline const char* const kGood[13] = {
    "Tehdäänkö hyvä kauppa",
    "Lahjoitetaanko rahaa hyväntekeväisyyteen",
    "Vaihdetaanko johtajia",
    "Jyrsisitkö jo firman kivijalkaa",
    "Ostettaisiinko kaikille työntekijöille kyna ja kumi",
    "Myönnetäänkö kaikille työntekijöille palkaton 5 minuutin kakkatauko",
    "Soitetaanko pörssiin ja pyydetään niitä nostamaan meidän kurssia",
    "Nostettaisiinko kaikkien palkkoja kaksi penniä",
    "Yritetäänkö huijata",
    "Vaihdetaanko firman logoa",
    "Valmistettaisiinko smetanaa kautsusta",
    "Pidetäänkös vaikka tuparit ja yo-juhlat, kun ei muutakaan keksitä",
    "Voisitko vaigga laulaa, kun tuijotat sitä monitoria",
};
inline const char* const kBad[18] = {
    "Lahjoitetaanko rahaa pahantekeväisyyteen",
    "Voisitko antaa sihteerille napaa",
    "Yritetäänkö huijata pörssissä olevia hinaajia",
    "Piilottaisitko sihteerin kahvikupin",
    "Yrittäisitkö piilottaa hallituksen puheenjohtajan työsuhdeauton",
    "Annetaanko kenkää kaikille. Varsinkin sille Pulkkisen-pojalle",
    "Vaihdetaanko liikeideaa ja aletaan myymään rieskoja",
    "Kutitellaanko käpyjä muiden selän takana",
    "Lopetetaanko palkanmaksu kokonaan, niin säästetään nekin fyffet",
    "Aletaanko sorvaamaan suolta?",
    "Yritetäänkö vallata taukohuoneen sohva",
    "Valehdellaanko kaikille, että kilpailijamme ovat ihan anuksesta",
    "Yritetäänkö syödä kilpailijoiden osakkeet",
    "Kokeillaanko vetää turpaa kaikkia miespuolisia duunareitamme",
    "Valmistettaisiinko vaikka ydinpommi",
    "Painaisitko sitä nappia, jossa lukee 'E', ettei käy pahasti",
    "Oletko sinä se kahvinvarastaja",
    "Harsitaanko muiden pomojen verkkarit yhdeksi sumpuksi",
};

inline bool majority(const GameState& g, int k) {
    return 2 * int64_t{g.holdings[k]} >= g.share_supply[k];
}

// A posed question: its two lines (UTF-8) and its kind, 1 good or 2 bad.
struct Posed {
    std::string line1, line2;
    int16_t kind = 0;
};

// Role, verb, kind, question: four numbers in that order.
template <class Draw>
Posed compose(const std::string& company_name, Draw draw) {
    Posed p;
    const char* role = kRoles[draw() % 19];
    const char* verb = kVerbs[draw() % 13];
    p.line1 = company_name + ":n " + role + " " + verb + ":";
    p.kind = static_cast<int16_t>(draw() % 2 + 1);
    const char* question = p.kind == 1 ? kGood[draw() % 13] : kBad[draw() % 18];
    p.line2 = std::string("'") + question + "?' (Paina K/E)";
    return p;
}

// An answer key for a pending question of this kind about company q; "k" draws f, then the flip.
template <class Draw>
void answer_effect(GameState& g, bool yes, int16_t kind, int q, Draw draw) {
    if (!yes) return;
    const int64_t s = kind == 1 ? 1 : -1;
    const int64_t step = g.company_price[q] / 100;
    const int64_t f = draw() % 10;
    const int64_t flip = draw() % 10 == 1 ? -1 : 1;
    g.company_price[q] = w32(int64_t{g.company_price[q]} + step * f * s * flip);
    g.company_momentum[q] = w32(int64_t{g.company_momentum[q]} + 200 * s);
}

}  // namespace rules
