#include "screen/clock.h"

#include <array>
#include <cmath>

#include "platform/platform.h"
#include "screen/layout.h"
#include "state/calendar.h"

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

constexpr int kFaceColour = RED;
constexpr int kHandColour = LIGHTRED;

// The hand for tick t in the current drawing colour.
void stroke_hand(GameState& g, int32_t t) {
    const int cx = clock_centre_x(g);
    const int cy = clock_centre_y(g);
    const HandOffset h = kept_clock_hand(t, g.ticks_per_day);
    line(cx, cy, cx + h.dx, cy + h.dy);
    g.kept.hand_shown = false;
}

}  // namespace

void draw_clock_face(const GameState& g) {
    setcolor(kHandColour);
    setfillstyle(SOLID_FILL, kFaceColour);
    fillellipse(clock_centre_x(g), clock_centre_y(g), kClockRadius, kClockRadius);
}

void erase_clock_hand(GameState& g, int32_t t) {
    setcolor(kFaceColour);
    stroke_hand(g, t);
}

void draw_clock_hand(GameState& g, int32_t t) {
    setcolor(kHandColour);
    stroke_hand(g, t);
}

void turn_clock_hand(GameState& g, int32_t t) {
    const int cx = clock_centre_x(g);
    const int cy = clock_centre_y(g);
    const HandOffset erased = kept_clock_hand(t - 2, g.ticks_per_day);
    const HandOffset drawn = kept_clock_hand(t, g.ticks_per_day);
    KeptAnswers& kept = g.kept;
    // Both the hand drawn last, and nothing drawn since: its pixels are all in the hand's
    // colour, and erasing and drawing it again would leave every one of them so.
    const bool unchanged = erased.dx == drawn.dx && erased.dy == drawn.dy && kept.hand_shown &&
                           kept.hand_dx == drawn.dx && kept.hand_dy == drawn.dy &&
                           kept.hand_cx == cx && kept.hand_cy == cy &&
                           kept.hand_stamp == screen_stamp();
    if (!unchanged) {
        setcolor(kFaceColour);
        line(cx, cy, cx + erased.dx, cy + erased.dy);
        setcolor(kHandColour);
        line(cx, cy, cx + drawn.dx, cy + drawn.dy);
        kept.hand_shown = true;
        kept.hand_cx = cx;
        kept.hand_cy = cy;
        kept.hand_dx = drawn.dx;
        kept.hand_dy = drawn.dy;
        kept.hand_stamp = screen_stamp();
    }
    setcolor(kHandColour);
}

void draw_date(const GameState& g, int16_t day, int16_t year) {
    setfillstyle(SOLID_FILL, BLACK);
    setcolor(LIGHTRED);
    bar(g.clock_x, g.clock_y + kDateTop, g.clock_x + kDateWidth,
        g.clock_y + g.row_height + kDateBottom);
    char text[kDateTextSize];
    write_date(text, date_of(day, year));
    // Digits and points only: drawn directly, without the dotted-vowel text routine.
    outtextxy(g.clock_x, g.clock_y + kDateTop, text);
}
