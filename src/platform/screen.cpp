#include "platform/screen.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

void Screen::mark(int x0, int y0, int x1, int y1) {
    if (dirty_.empty()) {
        dirty_ = DirtyRect{x0, y0, x1, y1};
        return;
    }
    dirty_.left = std::min(dirty_.left, x0);
    dirty_.top = std::min(dirty_.top, y0);
    dirty_.right = std::max(dirty_.right, x1);
    dirty_.bottom = std::max(dirty_.bottom, y1);
}

void Screen::fill_rect(int x0, int y0, int x1, int y1, uint8_t colour) {
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, kWidth - 1);
    y1 = std::min(y1, kHeight - 1);
    if (x0 > x1 || y0 > y1) return;
    // The record covers exactly the pixels that change: repainting a field unchanged leaves it
    // empty, so the display has nothing to present.
    int left = kWidth, right = -1, top = -1, bottom = -1;
    for (int y = y0; y <= y1; ++y) {
        uint8_t* row = &pixels_[static_cast<size_t>(y * kWidth)];
        for (int x = x0; x <= x1; ++x) {
            if (row[x] == colour) continue;
            row[x] = colour;
            left = std::min(left, x);
            right = std::max(right, x);
            if (top < 0) top = y;
            bottom = y;
        }
    }
    if (right >= 0) mark(left, top, right, bottom);
}

void Screen::draw_line(int x0, int y0, int x1, int y1, uint8_t colour) {
    // Always walk from the lower-left-most end, so that a line drawn again from its other end
    // (as the clock hand is erased) covers exactly the same pixels.
    if (y0 > y1 || (y0 == y1 && x0 > x1)) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    // The walk goes along the major axis one pixel per step; the minor axis steps when the
    // error term runs out. Only the steps whose major coordinate lies on the screen are walked:
    // the minor position at the first of them is worked out directly, so a line reaching far
    // off the screen costs no more than one that ends at its edge. 64-bit: any int coordinates.
    const int64_t dx = std::abs(int64_t{x1} - x0);
    const int64_t dy = int64_t{y1} - y0;
    const int sx = x0 < x1 ? 1 : -1;
    const bool shallow = dx >= dy;
    const int64_t major = shallow ? dx : dy;
    const int64_t minor = shallow ? dy : dx;
    const int64_t major0 = shallow ? x0 : y0;
    const int major_step = shallow ? sx : 1;
    const int64_t limit = shallow ? kWidth - 1 : kHeight - 1;
    // Steps i whose major coordinate major0 + i * major_step lies in 0..limit.
    int64_t first = major_step > 0 ? -major0 : major0 - limit;
    int64_t last = major_step > 0 ? limit - major0 : major0;
    first = std::max<int64_t>(first, 0);
    last = std::min(last, major);
    if (first > last) return;
    const int64_t err0 = major / 2;
    // Minor steps taken before step i: the least m with err0 - i * minor + m * major >= 0.
    const int64_t owed = first * minor - err0;
    const int64_t m = owed > 0 ? (owed + major - 1) / major : 0;
    int64_t err = err0 - first * minor + m * major;
    int64_t a = major0 + first * major_step;
    int64_t b = (shallow ? y0 : x0) + m * (shallow ? 1 : sx);
    for (int64_t i = first; i <= last; ++i) {
        const int64_t px = shallow ? a : b;
        const int64_t py = shallow ? b : a;
        if (px >= 0 && py >= 0 && px < kWidth && py < kHeight)
            put(static_cast<int>(px), static_cast<int>(py), colour);
        err -= minor;
        if (err < 0) {
            b += shallow ? 1 : sx;
            err += major;
        }
        a += major_step;
    }
}
