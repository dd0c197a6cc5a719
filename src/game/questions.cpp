/*
 * Builds yes/no questions about a company as two text lines in GameState and applies the player's
 * answer to that company. The functions share three fields: questions_owed counts what is still to
 * be answered, question_company says whom it concerns, and question_state holds the kind while a
 * question waits. A trigger raises the count and poses at once only if nothing was owed;
 * seek_owed_question looks for a company to ask about again, and an answer lowers the count. Each
 * random draw shifts the ones after it, so the order of draws matters throughout.
 */
#include "game/questions.h"

#include <iterator>

#include "market/holdings.h"
#include "names/word_table.h"
#include "platform/platform.h"
#include "state/arith.h"

namespace {

using Word = Cp437<24>;
using Question = Cp437<72>;

constexpr Word question_roles[] = {
    "toimitusjohtaja", "maskotti",        "sihteeri",           "työntekijä",     "tyhmä hallitus",
    "kopiokone",       "puhelinvastaaja", "hätäinen pikkupomo", "kusipääjohtaja", "siivooja",
    "pallokala",       "terapeutti",      "Jorma-pomo",         "pomon mutsi",    "huijarijohtaja",
    "duunari",         "perunankuorija",  "pomon mersu",        "Ohutsuoli",
};

constexpr Word question_verbs[] = {
    "kysyy",   "utelee", "haistattelee",  "marmattaa", "tiedustelee", "puhelee", "sanoo",
    "heittää", "naukuu", "kysyy tyhmänä", "pälättää",  "pätee",       "epäröi",
};

constexpr Question good_questions[] = {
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

constexpr Question bad_questions[] = {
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

constexpr Cp437 kGenitiveEnding{":n "};
constexpr Cp437 kSpace{" "};
constexpr Cp437 kColon{":"};
constexpr Cp437 kQuoteOpen{"'"};
constexpr Cp437 kQuoteClose{"?' (Paina K/E)"};

// Adding or removing an entry stops the build here until the count is changed too, since a table's
// length decides what a draw picks.
static_assert(std::size(question_roles) == 19 && std::size(question_verbs) == 13 &&
              std::size(good_questions) == 13 && std::size(bad_questions) == 18);

// The longest lines the tables can make, for the longest company name the names can form.
constexpr size_t kLongestLine1 = (kCompanyNameSize - 1) + kGenitiveEnding.size() +
                                 longest_word(question_roles) + kSpace.size() +
                                 longest_word(question_verbs) + kColon.size();
constexpr size_t kLongestQuestion = longest_word(good_questions) > longest_word(bad_questions)
                                        ? longest_word(good_questions)
                                        : longest_word(bad_questions);
constexpr size_t kLongestLine2 = kQuoteOpen.size() + kLongestQuestion + kQuoteClose.size();
// The + 1 is room for the terminating null.
static_assert(kLongestLine1 + 1 <= kQuestionLineSize, "question_line1 must hold the longest line");
static_assert(kLongestLine2 + 1 <= kQuestionLineSize, "question_line2 must hold the longest line");

}  // namespace

void offer_question(GameState& g, int16_t k) {
    // Drawn for every company every day, whatever the player holds.
    const int32_t r = random_mod(100);
    if (r != 1 || !is_majority_holder(g, k)) return;
    // The count from before the increment decides: 0 becomes 1 and poses, while 1 becomes 2 and
    // leaves the waiting question's company and lines untouched.
    const int16_t owed_before = g.questions_owed;
    g.questions_owed = static_cast<int16_t>(owed_before + 1);
    // A trigger while another question is owed is only counted; it is asked later.
    if (owed_before == 0) pose_question(g, k);
}

void pose_question(GameState& g, int16_t k) {
    g.question_company = k;
    auto& line1 = g.question_line1;
    line1[0] = '\0';
    append_text(line1, g.company_name[static_cast<size_t>(k)].data());
    append_text(line1, kGenitiveEnding.c_str());
    append_text(line1, uniform_word(question_roles));  // the role is drawn before the verb
    append_text(line1, kSpace.c_str());
    append_text(line1, uniform_word(question_verbs));
    append_text(line1, kColon.c_str());

    auto& line2 = g.question_line2;
    line2[0] = '\0';
    append_text(line2, kQuoteOpen.c_str());
    // The kind doubles as the pending mark and later gives the sign of the answer's effect, so it
    // must match the table used below.
    const int16_t kind = random_mod(2) == 0 ? kQuestionGood : kQuestionBad;
    g.question_state = kind;
    // Only the chosen branch is evaluated, so one question is drawn, not one from each table.
    append_text(line2,
                kind == kQuestionGood ? uniform_word(good_questions) : uniform_word(bad_questions));
    append_text(line2, kQuoteClose.c_str());
}

// Does not look at questions_owed itself. With a majority in one company of the ten, all five
// draws miss about 59 % of the time (0.9 to the fifth), and then the question fields stay as they
// were.
void seek_owed_question(GameState& g) {
    for (int i = 0; i < 5; ++i) {
        const auto k = static_cast<int16_t>(random_mod(10));
        if (is_majority_holder(g, k)) pose_question(g, k);
    }
}

void answer_question(GameState& g, int16_t key) {
    if (key != kAnswerYes && key != kAnswerNo) return;
    // Keeps the count from going below 0 and a second key press from answering the same question
    // twice.
    if (g.questions_owed == 0 || !question_pending(g.question_state)) return;
    g.questions_owed = static_cast<int16_t>(g.questions_owed - 1);
    if (key == kAnswerYes) {
        const auto q = static_cast<size_t>(g.question_company);
        const int32_t s = g.question_state == kQuestionGood ? 1 : -1;
        // Whole hundredths of the price, rounded down: below 100 the step is 0 and the price
        // cannot move.
        const int32_t step = g.company_price[q] / 100;
        const int32_t f = random_mod(10);
        const int32_t flip = random_mod(10) == 1 ? -1 : 1;
        // At a price of 5000 the step is 50; with f 7, a good question and no flip, the price
        // rises by 350 to 5350. A bad question or a flip makes it fall by 350, both together make
        // it rise, and f 0 leaves it alone.
        const int32_t change = wrap_mul(wrap_mul(wrap_mul(step, f), s), flip);
        g.company_price[q] = wrap_add(g.company_price[q], change);
        // The flip is left out here, so momentum follows the question's kind even when the price
        // went the other way.
        g.company_momentum[q] = wrap_add(g.company_momentum[q], 200 * s);
    }
    g.question_state = kQuestionAnswered;
}
