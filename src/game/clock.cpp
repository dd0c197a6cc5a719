#include "game/clock.h"

#include <array>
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

namespace {

// The hand's end points, each worked out once for its tick and speed: the erase at tick t draws
// the hand of tick t - 2, and every day at one speed turns through the same hands. Place t + 2
// holds tick t (t from -2 to the longest day's last tick) with the speed it was worked out for;
// a speed of 0 marks a place not worked out yet.
struct KeptHand {
    int16_t ticks_per_day;
    int8_t dx, dy;
};
constexpr int32_t kLongestDay = 32050;
std::array<KeptHand, kLongestDay + 2> g_hands{};

}  // namespace

HandOffset kept_clock_hand(int32_t t, int16_t ticks_per_day) {
    if (t < -2 || t >= kLongestDay) return clock_hand(t, ticks_per_day);
    KeptHand& kept = g_hands[static_cast<size_t>(t + 2)];
    if (kept.ticks_per_day != ticks_per_day) {
        const HandOffset h = clock_hand(t, ticks_per_day);
        kept = KeptHand{ticks_per_day, static_cast<int8_t>(h.dx), static_cast<int8_t>(h.dy)};
    }
    return {kept.dx, kept.dy};
}

namespace {

struct HandLine {
    int x0, y0, x1, y1;
    bool operator==(const HandLine&) const = default;
};

HandLine hand_line(const GameState& g, int32_t t) {
    const int cx = g.clock_x + 20;
    const int cy = g.clock_y + 20;
    const HandOffset h = kept_clock_hand(t, g.ticks_per_day);
    return {cx, cy, cx + h.dx, cy + h.dy};
}

}  // namespace

void draw_clock_hand(GameState& g, int32_t t) {
    const HandLine l = hand_line(g, t);
    line(l.x0, l.y0, l.x1, l.y1);
    g.kept.hand_shown = false;
}

void turn_clock_hand(GameState& g, int32_t t) {
    const HandLine erased = hand_line(g, t - 2);
    const HandLine drawn = hand_line(g, t);
    KeptAnswers& kept = g.kept;
    // Both the hand drawn last, and nothing drawn since: its pixels are all in the hand's
    // colour, and erasing and drawing it again would leave every one of them so.
    const HandLine shown{kept.hand_x0, kept.hand_y0, kept.hand_x1, kept.hand_y1};
    if (!(erased == drawn && kept.hand_shown && shown == drawn &&
          kept.hand_stamp == screen_stamp())) {
        setcolor(4);  // the face's colour
        line(erased.x0, erased.y0, erased.x1, erased.y1);
        setcolor(12);
        line(drawn.x0, drawn.y0, drawn.x1, drawn.y1);
        kept.hand_shown = true;
        kept.hand_x0 = drawn.x0;
        kept.hand_y0 = drawn.y0;
        kept.hand_x1 = drawn.x1;
        kept.hand_y1 = drawn.y1;
        kept.hand_stamp = screen_stamp();
    }
    setcolor(12);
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
