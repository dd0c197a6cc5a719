// The board questions' word tables copied out once more for tests, as UTF-8: the game's own
// tables are checked against these, so a wrong entry on either side shows.
#pragma once

namespace rules {

// Fixed word lists from which Model::pose builds a question: the remainder of a draw by a table's
// length is the index, a role and a verb go into the first line and one question into the second.
// The position of an entry is therefore as much a part of the rules as its spelling, and moving
// one changes which text a given seed yields. The lengths appear again as plain numbers in pose,
// so a table and its divisor have to change together.
inline const char* const kRoles[19] = {
    "toimitusjohtaja", "maskotti",        "sihteeri",           "työntekijä",     "tyhmä hallitus",
    "kopiokone",       "puhelinvastaaja", "hätäinen pikkupomo", "kusipääjohtaja", "siivooja",
    "pallokala",       "terapeutti",      "Jorma-pomo",         "pomon mutsi",    "huijarijohtaja",
    "duunari",         "perunankuorija",  "pomon mersu",        "Ohutsuoli",
};
// A draw of 27 gives 27 % 13 = 1, "utelee".
inline const char* const kVerbs[13] = {
    "kysyy",   "utelee", "haistattelee",  "marmattaa", "tiedustelee", "puhelee", "sanoo",
    "heittää", "naukuu", "kysyy tyhmänä", "pälättää",  "pätee",       "epäröi",
};
// Used for kind 1, where a yes adds 200 to the company's momentum.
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
// Used for kind 2, where a yes takes 200 off the momentum. The divisor differs from that of kGood,
// so the kind must be drawn before the index.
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

}  // namespace rules
