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
    const int dx = std::abs(x1 - x0);
    const int dy = y1 - y0;
    const int sx = x0 < x1 ? 1 : -1;
    if (dx >= dy) {
        int err = dx / 2;
        int y = y0;
        for (int i = 0, x = x0; i <= dx; ++i, x += sx) {
            put(x, y, colour);
            err -= dy;
            if (err < 0) {
                y += 1;
                err += dx;
            }
        }
    } else {
        int err = dy / 2;
        int x = x0;
        for (int y = y0; y <= y1; ++y) {
            put(x, y, colour);
            err -= dx;
            if (err < 0) {
                x += sx;
                err += dy;
            }
        }
    }
}
