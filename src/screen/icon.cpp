#include "screen/icon.h"

#include <algorithm>
#include <iterator>

#include "platform/platform.h"

namespace {

// A place on the icon in 1/100ths of its size, so that every size shares one drawing.
struct Point {
    int x, y;
};

constexpr Point kChart[] = {{14, 80}, {32, 64}, {46, 72}, {64, 50}, {74, 56}, {86, 24}};
constexpr Point kClockCentre{34, 34};
constexpr int kClockRadius = 21;
// The hand, two thirds of the radius long as in the game, points to about half past one.
constexpr Point kHandEnd{44, 24};

int part_of(int size, int hundredths) { return size * hundredths / 100; }

// A line `width` pixels thick: the one-pixel line drawn once for every offset within half the
// width, which gives round ends and no gaps at any slope.
void thick_line(int x0, int y0, int x1, int y1, int width) {
    const int r = width / 2;
    for (int oy = -r; oy <= r; ++oy) {
        for (int ox = -r; ox <= r; ++ox) {
            if (ox * ox + oy * oy > r * r) continue;
            line(x0 + ox, y0 + oy, x1 + ox, y1 + oy);
        }
    }
}

// A solid rectangle with rounded corners of radius r, in one colour.
void rounded_bar(int left, int top, int right, int bottom, int r, int colour) {
    setcolor(colour);
    setfillstyle(SOLID_FILL, colour);
    bar(left + r, top, right - r, bottom);
    bar(left, top + r, right, bottom - r);
    fillellipse(left + r, top + r, r, r);
    fillellipse(right - r, top + r, r, r);
    fillellipse(left + r, bottom - r, r, r);
    fillellipse(right - r, bottom - r, r, r);
}

}  // namespace

void draw_icon(int size) {
    const int s = std::clamp(size, kIconMinSize, kIconMaxSize);
    setfillstyle(SOLID_FILL, BLACK);
    bar(0, 0, s - 1, s - 1);

    // The tile: the chart box's light blue as the rim, the header's blue inside.
    const int margin = s / 32;
    const int rim = std::max(1, s / 32);
    const int corner = s / 8;
    rounded_bar(margin, margin, s - 1 - margin, s - 1 - margin, corner, LIGHTBLUE);
    rounded_bar(margin + rim, margin + rim, s - 1 - margin - rim, s - 1 - margin - rim,
                corner - rim, BLUE);

    // The chart line, in the light green of a rising price.
    setcolor(LIGHTGREEN);
    const int chart_width = std::max(2, s / 14);
    for (size_t i = 1; i < std::size(kChart); ++i) {
        thick_line(part_of(s, kChart[i - 1].x), part_of(s, kChart[i - 1].y),
                   part_of(s, kChart[i].x), part_of(s, kChart[i].y), chart_width);
    }

    // The clock: the game's red disc with its light-red rim and hand.
    const int cx = part_of(s, kClockCentre.x);
    const int cy = part_of(s, kClockCentre.y);
    const int radius = part_of(s, kClockRadius);
    const int clock_rim = std::max(1, s / 40);
    setcolor(LIGHTRED);
    setfillstyle(SOLID_FILL, LIGHTRED);
    fillellipse(cx, cy, radius, radius);
    setcolor(RED);
    setfillstyle(SOLID_FILL, RED);
    fillellipse(cx, cy, radius - clock_rim, radius - clock_rim);
    setcolor(LIGHTRED);
    thick_line(cx, cy, part_of(s, kHandEnd.x), part_of(s, kHandEnd.y), std::max(2, s / 20));
}
