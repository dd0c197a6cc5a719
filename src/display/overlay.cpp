/*
 * Composes one rectangle pixel by pixel, the overlay's colour winning over the picture or its
 * stipple.
 */
#include "display/overlay.h"

#include <algorithm>

void lay_over(const Screen& picture, const Screen& overlay, bool dim, const DirtyRect& r,
              Screen& out) {
    // Edges are inclusive; a rectangle wholly off the screen leaves the loops empty.
    const int left = std::max(r.left, 0), top = std::max(r.top, 0);
    const int right = std::min(r.right, Screen::kWidth - 1);
    const int bottom = std::min(r.bottom, Screen::kHeight - 1);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const uint8_t over = overlay.get(x, y);
            // The stipple follows screen coordinates, not the rectangle's, so rectangles redrawn
            // separately meet without a seam.
            const uint8_t under = dim && dimmed_out(x, y) ? 0 : picture.get(x, y);
            out.put(x, y, over != kSeeThrough ? over : under);
        }
    }
}
