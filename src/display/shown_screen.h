// What a display last showed of the screen: a copy of its pixels, so that of a rectangle the
// drawing marked, only what really differs is painted and handed on again. The game redraws a
// whole price column or chart where a digit or a point changed; at the fastest speed that is most
// of the marked area, and on the page every pixel of it costs the browser's main thread.
#pragma once

#include <array>
#include <cstdint>

#include "platform/screen.h"

class ShownScreen {
  public:
    // Unchanged rows this close to a changed band join it: a band more is dearer than a row.
    static constexpr int kJoinRows = 2;

    // Shows the whole screen: the copy becomes the screen.
    void show_all(const Screen& screen);

    // Shows the part of r that differs from the copy: each band of rows that changed (a band takes
    // in gaps of up to kJoinRows unchanged rows), trimmed to the columns that changed in it, goes
    // to shown(const DirtyRect&) in order from the top, and the copy takes the screen's pixels.
    // Nothing goes to it where nothing differs. r is clipped to the screen.
    template <typename Shown>
    void show_changes(const Screen& screen, const DirtyRect& r, Shown&& shown);

  private:
    // Brings the copy of row y (columns left..right) up to date: the first and last column that
    // differed, or false where none did.
    bool take_row(const Screen& screen, int y, int left, int right, int& first, int& last);

    std::array<uint8_t, static_cast<size_t>(Screen::kWidth) * Screen::kHeight> pixels_{};
};

template <typename Shown>
void ShownScreen::show_changes(const Screen& screen, const DirtyRect& r, Shown&& shown) {
    const int left = r.left < 0 ? 0 : r.left, top = r.top < 0 ? 0 : r.top;
    const int right = r.right >= Screen::kWidth ? Screen::kWidth - 1 : r.right;
    const int bottom = r.bottom >= Screen::kHeight ? Screen::kHeight - 1 : r.bottom;
    if (left > right || top > bottom) return;
    DirtyRect band;  // empty until a row changes
    for (int y = top; y <= bottom; ++y) {
        int first = 0, last = 0;
        if (!take_row(screen, y, left, right, first, last)) continue;
        if (!band.empty() && y - band.bottom > kJoinRows + 1) {
            shown(static_cast<const DirtyRect&>(band));
            band = DirtyRect{};
        }
        if (band.empty()) {
            band = DirtyRect{first, y, last, y};
        } else {
            band.left = first < band.left ? first : band.left;
            band.right = last > band.right ? last : band.right;
            band.bottom = y;
        }
    }
    if (!band.empty()) shown(static_cast<const DirtyRect&>(band));
}
