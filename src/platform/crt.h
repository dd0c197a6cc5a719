// Run-time library stand-ins: the one random generator of the run and the clock used to seed it.
#pragma once

#include <cstdint>

// The linear congruential generator of the old run-time library: state * 22695477 + 1 modulo
// 2^32, each number bits 16..30 of the new state (0..32767); seeding sets the state.
struct Lcg {
    uint32_t state = 1;
    int32_t next() {
        state = state * 22695477u + 1u;
        return static_cast<int32_t>((state >> 16) & 0x7FFF);
    }
};

// The game's generator. Every random number of the game comes from here, in the order drawn.
void random_seed(uint32_t seed);
int32_t random_number();
// The next number modulo n (C's remainder: the sign of the dividend, which is never negative).
inline int32_t random_mod(int32_t n) { return random_number() % n; }
// How many numbers have been drawn since the last seeding (for tests and benchmarks).
uint64_t random_draw_count();

// The calendar time in whole seconds.
int64_t time_seconds();
