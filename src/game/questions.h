// The board questions that a majority holder is asked: the daily trigger, the day-start search for
// an owed question, the two banner lines of a question (screen/panels draws the banner) and the
// effect of an answer ("k" yes, "e" no) on the company's price and momentum.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "state/game_state.h"

// The answers, as read_key gives them.
inline constexpr int16_t kAnswerYes = key_number(kKeyK);
inline constexpr int16_t kAnswerNo = key_number(kKeyE);

// The daily trigger for company k: one draw, a hit one time in a hundred; a hit for a company
// of which the player is the majority holder owes one more question, and poses it when none was
// owed before.
void offer_question(GameState& g, int16_t k);

// Composes a question about company k and makes it pending: draws the asker's role, the verb,
// the kind (kQuestionGood or kQuestionBad) and the question, in that order. Draws nothing on the
// screen and leaves questions_owed alone.
void pose_question(GameState& g, int16_t k);

// Five draws of a company; every one of which the player is the majority holder poses anew, so
// the last such draw's question stands.
void seek_owed_question(GameState& g);

// The answer keys: "k" and "e" answer a pending question; "k" also moves the company's price
// and momentum. Every other key, and every key while no question is pending, does nothing.
void answer_question(GameState& g, int16_t key);
