/*
 * Holds the run's one generator and its draw count; seeding resets both, so the count belongs to
 * the current seed.
 */
#include "platform/crt.h"

#include <ctime>

namespace {
Lcg g_random;
uint64_t g_draws = 0;
}  // namespace

void random_seed(uint32_t seed) {
    g_random.state = seed;
    g_draws = 0;
}

int32_t random_number() {
    ++g_draws;
    return g_random.next();
}

uint64_t random_draw_count() { return g_draws; }

int64_t time_seconds() { return static_cast<int64_t>(std::time(nullptr)); }
