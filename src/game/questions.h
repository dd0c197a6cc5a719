// The board questions that a majority holder is asked: the daily trigger, the day-start search for
// an owed question, the two banner lines of a question (screen/panels draws the banner) and the
// effect of an answer ("k" yes, "e" no) on the company's price and momentum.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"
#include "state/game_state.h"
#include "state/language.h"

// The answers, as read_key gives them.
inline constexpr int16_t kAnswerYes = key_number(kKeyK);
inline constexpr int16_t kAnswerNo = key_number(kKeyE);

// The daily trigger for company k: one draw, a hit one time in a hundred; a hit for a company
// of which the player is the majority holder owes one more question, and poses it when none was
// owed before.
void offer_question(GameState& g, int16_t k, Language language = Language::finnish);

// Composes a question about company k and makes it pending: draws the asker's role, the verb,
// the kind (kQuestionGood or kQuestionBad) and the question, in that order. Draws nothing on the
// screen and leaves questions_owed alone. The words are those of the language; the draws are the
// same in every language.
void pose_question(GameState& g, int16_t k, Language language = Language::finnish);

// The four word tables of a question; each has the same rows in every language.
enum class QuestionTable { roles, verbs, good, bad };
size_t question_table_rows(QuestionTable table);
// The rows a question is made of: who asks, how, the kind (kQuestionGood or kQuestionBad) and
// the question of that kind.
struct QuestionRows {
    size_t role = 0;
    size_t verb = 0;
    int16_t kind = kQuestionGood;
    size_t question = 0;
};
// Writes the two banner lines of that question about company k and makes it pending: what
// pose_question does with the rows it draws.
void compose_question(GameState& g, int16_t k, const QuestionRows& rows, Language language);

// Five draws of a company; every one of which the player is the majority holder poses anew, so
// the last such draw's question stands.
void seek_owed_question(GameState& g, Language language = Language::finnish);

// The answer keys: "k" and "e" answer a pending question; "k" also moves the company's price
// and momentum. Every other key, and every key while no question is pending, does nothing.
void answer_question(GameState& g, int16_t key);
