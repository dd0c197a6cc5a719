#include "game/questions.h"

#include "platform/platform.h"
#include "state/arith.h"

bool is_majority_holder(const GameState& g, int16_t k) {
    const auto i = static_cast<size_t>(k);
    return wrap_mul(2, g.holdings[i]) >= g.share_supply[i];
}

void offer_question(GameState& g, int16_t k) {
    // Drawn for every company every day, whatever the player holds.
    const int32_t r = random_mod(100);
    if (r != 1 || !is_majority_holder(g, k)) return;
    const int16_t owed_before = g.questions_owed;
    g.questions_owed = static_cast<int16_t>(owed_before + 1);
    if (owed_before == 0) {
        // Posing the question about k (pose_question: its lines, its kind and further draws)
        // joins here with the board questions. Until then a hit only counts, so a run in which
        // the player reaches half of a supply is not yet the finished game.
    }
}
