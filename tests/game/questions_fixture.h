// What the board-question tests share: a small world of ten companies, the generator at a seed,
// and the rules model of a world.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <string>

#include "host/console.h"
#include "platform/crt.h"
#include "state/game_state.h"
#include "support/rules_model.h"

namespace questions_fixture {

inline Lcg lcg_at(uint32_t seed) {
    Lcg rng;
    rng.state = seed;
    return rng;
}

// The rules model of this world, its generator seeded as random_seed(seed) seeds the game's.
inline rules::Model model_at(const GameState& g, uint32_t seed) {
    return rules::Model::at(g, PlayState{}, seed);
}

// The first seed whose numbers satisfy the predicate.
inline uint32_t seed_where(const std::function<bool(Lcg&)>& wanted) {
    for (uint32_t seed = 1;; ++seed) {
        Lcg probe = lcg_at(seed);
        if (wanted(probe)) return seed;
    }
}

// A seed whose first number is 1 modulo 100 (a hit), or not (a miss).
inline uint32_t seed_with_first(bool hit) {
    return seed_where([hit](Lcg& r) { return (r.next() % 100 == 1) == hit; });
}

inline std::string utf8(const std::array<char, kQuestionLineSize>& line) {
    return cp437_to_utf8(line.data());
}

// Ten companies with supplies of 40 and names with a dotted vowel.
inline GameState small_world() {
    GameState g;
    for (size_t k = 0; k < kCompanies; ++k) {
        std::strcpy(g.company_name[k].data(), "P\x94rssi Oy ");
        g.company_name[k][10] = static_cast<char>('A' + k);
        g.company_price[k] = 5000;
        g.share_supply[k] = 40;
    }
    return g;
}

}  // namespace questions_fixture
