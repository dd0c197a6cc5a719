/*
 * Keeps the board questions going from trigger to answer. A hit in offer_question raises
 * questions_owed, and pose_question draws the rows that compose_question turns into two text lines
 * and a pending state. answer_question settles one owed question and, on a yes, moves the
 * company's price and momentum. Questions still owed after that wait for seek_owed_question, which
 * start_day calls when none is pending. The draws index tables of equal length in both languages,
 * so the language never changes the random sequence.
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

// A draw is used directly as a row index, so moving a row changes what a given draw says. The
// length 19 is also part of the types of longest_line1 and roles, and must change with them.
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

// A yes to one of these adds 200 to the company's momentum; a yes to one of the bad questions
// takes 200 away.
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

// The same tables in English, row for row in the same order, so that one draw picks the same
// question in either language.
constexpr Word english_question_roles[] = {
    "managing director", "mascot",      "secretary",         "employee",
    "dumb board",        "photocopier", "answering machine", "panicky little boss",
    "asshole boss",      "cleaner",     "pufferfish",        "therapist",
    "Boss Jorma",        "boss's mum",  "crook boss",        "grunt",
    "potato peeler",     "boss's Merc", "Small Intestine",
};

constexpr Word english_question_verbs[] = {
    "asks",  "pries",     "swears",    "grumbles", "enquires",
    "chats", "says",      "quips",     "meows",    "asks, playing dumb",
    "yaps",  "shows off", "hesitates",
};

constexpr Question english_good_questions[] = {
    "Shall we do a good deal",
    "Shall we give money to charity",
    "Shall we swap the bosses",
    "Would you start gnawing at the firm's foundations already",
    "Should we buy every worker a pen and a rubber",
    "Shall we give every worker an unpaid 5-minute poo break",
    "Shall we ring the stock exchange and ask them to put our price up",
    "Should we raise everybody's pay by two pennies",
    "Shall we try a swindle",
    "Shall we change the firm's logo",
    "Should we make sour cream out of rubber",
    "How about a housewarming and a prom, since nothing else comes to mind",
    "Could ya maybe sing while you stare at that monitor",
};

constexpr Question english_bad_questions[] = {
    "Shall we give money to bad causes",
    "Could you give the secretary a thumping",
    "Shall we try to swindle the tugboats on the stock exchange",
    "Would you hide the secretary's coffee cup",
    "Would you try to hide the board chairman's company car",
    "Shall we sack everybody. Especially that Pulkkinen boy",
    "Shall we change the business idea and start selling flatbread",
    "Shall we tickle pine cones behind the others' backs",
    "Shall we stop paying wages altogether and save that dosh too",
    "Shall we start lathing guts?",
    "Shall we try to seize the sofa in the break room",
    "Shall we lie to everybody and say our rivals are utter anus",
    "Shall we try to eat the competitors' shares",
    "Shall we try smacking all our male grunts in the gob",
    "Should we make, like, an atom bomb",
    "Would you press the button that says 'E', so nothing nasty happens",
    "Are you the coffee thief",
    "Shall we stitch the other bosses' trackies into one big wad",
};

// The pieces put around the words; the keys stay k and e in English too.
struct LineParts {
    // Follows the company name with no space between, and brings the space before the role itself.
    Cp437<8> genitive_ending;
    Cp437<32> quote_close;
};
// With these parts a company X gives "X:n sihteeri kysyy:" and below it "'Yritetäänkö huijata?'
// (Paina K/E)". The question mark comes from quote_close.
constexpr LineParts kFinnishParts{":n ", "?' (Paina K/E)"};
constexpr LineParts kEnglishParts{"'s ", "?' (Press K for yes, E for no)"};
// The length checks below measure these same constants that compose_question writes, so a change
// to one of them is checked at compile time.
constexpr Cp437 kSpace{" "};
constexpr Cp437 kColon{":"};
constexpr Cp437 kQuoteOpen{"'"};

// The row counts are the ranges of the random draws: a row more or less would change which
// question a given run of draws produces.
static_assert(std::size(question_roles) == 19 && std::size(question_verbs) == 13 &&
              std::size(good_questions) == 13 && std::size(bad_questions) == 18);
// pose_question takes its ranges from the Finnish tables alone, so a shorter English table would
// be read past its end.
static_assert(std::size(english_question_roles) == std::size(question_roles) &&
              std::size(english_question_verbs) == std::size(question_verbs) &&
              std::size(english_good_questions) == std::size(good_questions) &&
              std::size(english_bad_questions) == std::size(bad_questions));

// The longest lines the tables can make, for the longest company name the names can form.
constexpr size_t longest_line1(const LineParts& parts, const Word (&roles)[19],
                               const Word (&verbs)[13]) {
    // The name's size less one leaves out its terminator; the asserts add a single one for the
    // whole line. In English the longest text after the name is "'s panicky little boss asks,
    // playing dumb:", 42 characters.
    return (kCompanyNameSize - 1) + parts.genitive_ending.size() + longest_word(roles) +
           kSpace.size() + longest_word(verbs) + kColon.size();
}
constexpr size_t longest_line2(const LineParts& parts, const Question (&good)[13],
                               const Question (&bad)[18]) {
    // A line holds a question of one kind only, so the longer of the two tables' maxima counts,
    // not their sum.
    const size_t question =
        longest_word(good) > longest_word(bad) ? longest_word(good) : longest_word(bad);
    return kQuoteOpen.size() + question + parts.quote_close.size();
}
static_assert(longest_line1(kFinnishParts, question_roles, question_verbs) + 1 <=
                      kQuestionLineSize &&
                  longest_line1(kEnglishParts, english_question_roles, english_question_verbs) +
                          1 <=
                      kQuestionLineSize,
              "question_line1 must hold the longest line");
static_assert(longest_line2(kFinnishParts, good_questions, bad_questions) + 1 <=
                      kQuestionLineSize &&
                  longest_line2(kEnglishParts, english_good_questions, english_bad_questions) + 1 <=
                      kQuestionLineSize,
              "question_line2 must hold the longest line");

// The array's length is in the return type, so a table with another number of rows does not
// compile here. The Finnish table comes first in the call, then the English one.
const Word (&roles(Language language))[19] {
    return in_language(language, question_roles, english_question_roles);
}
const Word (&verbs(Language language))[13] {
    return in_language(language, question_verbs, english_question_verbs);
}
const Question (&good(Language language))[13] {
    return in_language(language, good_questions, english_good_questions);
}
const Question (&bad(Language language))[18] {
    return in_language(language, bad_questions, english_bad_questions);
}

}  // namespace

// Counts the Finnish rows; the asserts above make the answer true for English as well.
size_t question_table_rows(QuestionTable table) {
    switch (table) {
        case QuestionTable::roles: return std::size(question_roles);
        case QuestionTable::verbs: return std::size(question_verbs);
        case QuestionTable::good: return std::size(good_questions);
        case QuestionTable::bad: return std::size(bad_questions);
    }
    return 0;
}

void offer_question(GameState& g, int16_t k, Language language) {
    // Drawn for every company every day, whatever the player holds.
    const int32_t r = random_mod(100);
    // Whether the player holds the majority is asked only after a hit, and a hit without a
    // majority leaves nothing owed.
    if (r != 1 || !is_majority_holder(g, k)) return;
    const int16_t owed_before = g.questions_owed;
    g.questions_owed = static_cast<int16_t>(owed_before + 1);
    // A trigger while another question is owed is only counted; it is asked later.
    if (owed_before == 0) pose_question(g, k, language);
}

// The rows are used as indexes unchecked, so each must be below its table's question_table_rows.
// The count of owed questions is left to the caller.
void compose_question(GameState& g, int16_t k, const QuestionRows& rows, Language language) {
    const LineParts& parts = in_language(language, kFinnishParts, kEnglishParts);
    g.question_company = k;
    auto& line1 = g.question_line1;
    // The buffer still holds the previous question, and append_text adds to what is there, so each
    // line is emptied first.
    line1[0] = '\0';
    append_text(line1, g.company_name[static_cast<size_t>(k)].data());
    append_text(line1, parts.genitive_ending.c_str());
    append_text(line1, roles(language)[rows.role].c_str());
    append_text(line1, kSpace.c_str());
    append_text(line1, verbs(language)[rows.verb].c_str());
    append_text(line1, kColon.c_str());

    auto& line2 = g.question_line2;
    line2[0] = '\0';
    append_text(line2, kQuoteOpen.c_str());
    // From here on the question is pending. The kind is kept as the state because answer_question
    // later reads the sign of the effect from it.
    g.question_state = rows.kind;
    append_text(line2, rows.kind == kQuestionGood ? good(language)[rows.question].c_str()
                                                  : bad(language)[rows.question].c_str());
    append_text(line2, parts.quote_close.c_str());
}

void pose_question(GameState& g, int16_t k, Language language) {
    // The role is drawn before the verb, both before the kind and the question.
    QuestionRows rows;
    rows.role = static_cast<size_t>(random_mod(static_cast<int32_t>(std::size(question_roles))));
    rows.verb = static_cast<size_t>(random_mod(static_cast<int32_t>(std::size(question_verbs))));
    // The kind must be known before the last draw, since it sets that draw's range: 13 good
    // questions or 18 bad ones.
    rows.kind = random_mod(2) == 0 ? kQuestionGood : kQuestionBad;
    const size_t count =
        rows.kind == kQuestionGood ? std::size(good_questions) : std::size(bad_questions);
    rows.question = static_cast<size_t>(random_mod(static_cast<int32_t>(count)));
    compose_question(g, k, rows, language);
}

void seek_owed_question(GameState& g, Language language) {
    // The loop does not stop at a hit: a later one overwrites the lines, the company and the kind.
    // Each hit also takes the four draws of pose_question, so two hits use 5 + 8 = 13 draws. With
    // no hit the question stays owed, and start_day searches again the next day.
    for (int i = 0; i < 5; ++i) {
        const auto k = static_cast<int16_t>(random_mod(10));
        if (is_majority_holder(g, k)) pose_question(g, k, language);
    }
}

void answer_question(GameState& g, int16_t key) {
    // play_tick passes on whatever key was read, including 0 for none, so everything but the two
    // answers is dropped here.
    if (key != kAnswerYes && key != kAnswerNo) return;
    if (g.questions_owed == 0 || !question_pending(g.question_state)) return;
    g.questions_owed = static_cast<int16_t>(g.questions_owed - 1);
    // Only a yes draws random numbers; a no settles the question and leaves price, momentum and
    // the random sequence as they were.
    if (key == kAnswerYes) {
        const auto q = static_cast<size_t>(g.question_company);
        const int32_t s = g.question_state == kQuestionGood ? 1 : -1;
        // Whole hundredths of the price: 4550 gives 45, and a price from 0 to 99 gives 0, so it
        // cannot move.
        const int32_t step = g.company_price[q] / 100;
        const int32_t f = random_mod(10);
        // One time in ten the price goes against the kind of the question. A bad question at price
        // 5000 with f = 7 gives 50 * 7 * -1 = -350, so 4650; with the flip it rises to 5350
        // instead.
        const int32_t flip = random_mod(10) == 1 ? -1 : 1;
        const int32_t change = wrap_mul(wrap_mul(wrap_mul(step, f), s), flip);
        g.company_price[q] = wrap_add(g.company_price[q], change);
        // The flip is left out here: momentum follows the kind of the question even when the price
        // went the other way.
        g.company_momentum[q] = wrap_add(g.company_momentum[q], 200 * s);
    }
    // Set after either answer, and only after the kind was read above. A repeated key then finds
    // no pending question, and the next day's start is free to search for another owed one.
    g.question_state = kQuestionAnswered;
}
