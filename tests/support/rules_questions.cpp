// The board questions by their rules: the daily trigger, the two lines of a question from the
// copied word tables, the day-start search and the effect of an answer.
#include "host/console.h"
#include "support/question_words.h"
#include "support/rules_model.h"

namespace rules {

// Raises questions for companies in which the player has a majority, and settles them when
// answered. offer counts a question as owed and poses it if none was owed before; further triggers
// only raise the count. After an answer the rest stay owed, and question_cycle searches for a new
// one at a later day start.
void Model::question_cycle() {
    if (question_pending(g.question_state)) {
        banner_on = true;
    } else if (g.questions_owed != 0) {
        ++searches;
        seek();
    }
}

void Model::offer(int k) {
    // Drawn even without a majority, so the sequence of numbers does not depend on the holdings.
    const int32_t r = draw() % 100;
    if (r != 1 || !majority(g, k)) return;
    majority_reached = true;
    const int16_t owed_before = g.questions_owed;
    g.questions_owed = w16(owed_before + 1);
    if (owed_before == 0) pose(k);
}

void Model::pose(int k) {
    const std::string company = cp437_to_utf8(g.company_name[static_cast<size_t>(k)].data());
    const char* role = kRoles[draw() % 19];
    const char* verb = kVerbs[draw() % 13];
    line1 = company + ":n " + role + " " + verb + ":";
    const auto kind = static_cast<int16_t>(draw() % 2 + 1);
    const char* question = kind == 1 ? kGood[draw() % 13] : kBad[draw() % 18];
    line2 = std::string("'") + question + "?' (Paina K/E)";
    g.question_company = static_cast<int16_t>(k);
    g.question_state = kind;
    ++posed;
}

void Model::seek() {
    for (int i = 0; i < 5; ++i) {
        const int k = draw() % 10;
        // A later hit overwrites the earlier question, so the last one stands; with no hit the
        // debt remains for another day.
        if (majority(g, k)) pose(k);
    }
}

void Model::answer(bool yes) {
    if (g.questions_owed == 0 || !question_pending(g.question_state)) return;
    g.questions_owed = w16(g.questions_owed - 1);
    if (yes) {
        const size_t q = static_cast<size_t>(g.question_company);
        const int64_t s = g.question_state == kQuestionGood ? 1 : -1;
        const int64_t step = g.company_price[q] / 100;
        const int64_t f = draw() % 10;
        const int64_t flip = draw() % 10 == 1 ? -1 : 1;
        // At a price of 5000 with f = 3, a good question adds 50 * 3 = 150, or takes it off when
        // flipped. The momentum below ignores the flip.
        g.company_price[q] = w32(int64_t{g.company_price[q]} + step * f * s * flip);
        g.company_momentum[q] = w32(int64_t{g.company_momentum[q]} + 200 * s);
    }
    g.question_state = kQuestionAnswered;
    ++(yes ? answered_yes : answered_no);
}

}  // namespace rules
