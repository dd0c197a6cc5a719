/*
 * Judges a majority by doubling the holding: 50 of 100 counts.
 */
#include "market/holdings.h"

#include "state/arith.h"

bool is_majority_holder(const GameState& g, int16_t k) {
    const auto i = static_cast<size_t>(k);
    return wrap_mul(2, g.holdings[i]) >= g.share_supply[i];
}
