// Prints the clock hand of every tick at every speed the game can reach, one line a speed:
// "SPEED HANDS HASH", the hash an FNV-1a over each tick's dx and dy. Two builds of the game (for
// two systems, or two C libraries' cos and sin) turn the hand alike when their tables are equal.
#include <cstdint>
#include <cstdio>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "screen/clock.h"

int main() {
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);  // the same bytes as elsewhere: no "\r" before "\n"
#endif
    uint64_t hands = 0;
    // The speeds are 50 to 32050 ticks a day in steps of 100; the ticks run from -2 (the erase at
    // tick 0 draws tick -2) to two past the day's length, a margin beyond every tick drawn.
    for (int speed = 50; speed <= 32050; speed += 100) {
        uint64_t hash = 14695981039346656037ull;
        const auto mix = [&hash](int v) {
            for (int byte = 0; byte < 4; ++byte) {
                hash ^= static_cast<uint32_t>(v) >> (8 * byte) & 0xFF;
                hash *= 1099511628211ull;
            }
        };
        int count = 0;
        for (int32_t t = -2; t <= speed + 2; ++t, ++count) {
            const HandOffset h = clock_hand(t, static_cast<int16_t>(speed));
            mix(h.dx);
            mix(h.dy);
        }
        hands += static_cast<uint64_t>(count);
        std::printf("%d %d %016llx\n", speed, count, static_cast<unsigned long long>(hash));
    }
    std::printf("hands %llu\n", static_cast<unsigned long long>(hands));
    return std::fflush(stdout) == 0 ? 0 : 1;
}
