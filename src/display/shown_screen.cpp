/*
 * Keeps a copy of the pixels last shown and narrows each row to the columns that differ from it,
 * updating the copy as it goes.
 */
#include "display/shown_screen.h"

#include <cstring>

void ShownScreen::show_all(const Screen& screen) {
    std::memcpy(pixels_.data(), screen.pixels(), pixels_.size());
}

bool ShownScreen::take_row(const Screen& screen, int y, int left, int right, int& first,
                           int& last) {
    const size_t at = static_cast<size_t>(y) * Screen::kWidth;
    const uint8_t* const now = screen.pixels() + at;
    uint8_t* const was = pixels_.data() + at;
    const size_t n = static_cast<size_t>(right - left + 1);
    if (std::memcmp(now + left, was + left, n) == 0) return false;
    // The mismatch memcmp found stops both scans, so neither needs a bounds check.
    first = left;
    while (now[first] == was[first]) ++first;
    last = right;
    while (now[last] == was[last]) --last;
    std::memcpy(was + first, now + first, static_cast<size_t>(last - first + 1));
    return true;
}
