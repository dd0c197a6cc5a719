#include "market/rankings.h"

int16_t company_rank(const GameState& g, int16_t k) {
    const int32_t price = g.company_price[static_cast<size_t>(k)];
    int16_t below = 0;
    for (int16_t i = 0; i < kCompanies; ++i) {
        const int32_t other = g.company_price[static_cast<size_t>(i)];
        if (other < price || (i < k && other == price)) ++below;
    }
    return static_cast<int16_t>(10 - below);
}
