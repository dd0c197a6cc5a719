#include "game/clock.h"

#include <charconv>
#include <cmath>

#include "platform/platform.h"

HandOffset clock_hand(int32_t t, int16_t ticks_per_day) {
    // Widened to 32 bits: five eighths of the longest day do not fit 16.
    const int32_t offset = (int32_t{ticks_per_day} * 5) / 8;
    const int32_t quarter = ticks_per_day / 4;
    const double angle = static_cast<double>(t - offset) / quarter * clock_pi;
    return {static_cast<int>(clock_hand_length * std::cos(angle)),
            static_cast<int>(clock_hand_length * std::sin(angle))};
}

void draw_clock_hand(const GameState& g, int32_t t) {
    const int cx = g.clock_x + 20;
    const int cy = g.clock_y + 20;
    const HandOffset h = clock_hand(t, g.ticks_per_day);
    line(cx, cy, cx + h.dx, cy + h.dy);
}

namespace {

char* append_number(char* out, char* end, int value) { return std::to_chars(out, end, value).ptr; }

}  // namespace

void draw_date(const GameState& g, int16_t day, int16_t year) {
    setfillstyle(SOLID_FILL, 0);
    setcolor(12);
    bar(g.clock_x, g.clock_y + 42, g.clock_x + 57, g.clock_y + g.row_height + 40);
    char text[80];
    char* const end = text + sizeof text - 1;
    char* p = append_number(text, end, day % 30 + 1);
    *p++ = '.';
    p = append_number(p, end, day / 30 + 1);
    *p++ = '.';
    p = append_number(p, end, year);
    *p = '\0';
    // Digits and points only: drawn directly, without the dotted-vowel text routine.
    outtextxy(g.clock_x, g.clock_y + 42, text);
}
