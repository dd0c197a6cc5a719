// Run-time library stand-ins: the one random generator of the run and the clock used to seed it.
// The game draws through random_number and random_mod (platform.h); seeding, the count of draws
// and the clock are the shell's and the tests'.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// The linear congruential generator of the old run-time library: state * 22695477 + 1 modulo
// 2^32, each number bits 16..30 of the new state (0..32767); seeding sets the state.
struct Lcg {
    uint32_t state = 1;
    int32_t next() {
        state = state * 22695477u + 1u;
        return static_cast<int32_t>((state >> 16) & 0x7FFF);
    }
};

// Seeds the game's generator.
void random_seed(uint32_t seed);
// How many numbers have been drawn since the last seeding (for tests and benchmarks).
uint64_t random_draw_count();

// The calendar time in whole seconds.
int64_t time_seconds();
