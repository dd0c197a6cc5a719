#include "platform/screen.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

bool near(const DirtyRect& a, const DirtyRect& b) {
    constexpr int n = DirtyRects::kNear;
    return a.left <= b.right + n && b.left <= a.right + n && a.top <= b.bottom + n &&
           b.top <= a.bottom + n;
}

DirtyRect joined(const DirtyRect& a, const DirtyRect& b) {
    return DirtyRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                     std::max(a.bottom, b.bottom)};
}

int64_t area(const DirtyRect& r) {
    return int64_t{r.right - r.left + 1} * int64_t{r.bottom - r.top + 1};
}

bool contains(const DirtyRect& r, int x, int y) {
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

}  // namespace

DirtyRect DirtyRects::bounds() const {
    if (count_ == 0) return DirtyRect{};
    DirtyRect b = rects_[0];
    for (int i = 1; i < count_; ++i) b = joined(b, rects_[static_cast<size_t>(i)]);
    return b;
}

void DirtyRects::absorb_neighbours(int i) {
    for (int j = 0; j < count_;) {
        if (j == i || !near(rects_[static_cast<size_t>(i)], rects_[static_cast<size_t>(j)])) {
            ++j;
            continue;
        }
        rects_[static_cast<size_t>(i)] =
            joined(rects_[static_cast<size_t>(i)], rects_[static_cast<size_t>(j)]);
        // The last rectangle fills the gap; the grown one may be that one.
        rects_[static_cast<size_t>(j)] = rects_[static_cast<size_t>(count_ - 1)];
        if (i == count_ - 1) i = j;
        --count_;
        j = 0;  // grown, it may now reach one already passed
    }
}

void DirtyRects::add_slow(DirtyRect r) {
    const auto at = [this](int i) -> DirtyRect& { return rects_[static_cast<size_t>(i)]; };
    int grown = -1;
    if (count_ > 0 && near(at(last_), r)) grown = last_;
    for (int i = 0; grown < 0 && i < count_; ++i)
        if (near(at(i), r)) grown = i;
    if (grown >= 0) {
        at(grown) = joined(at(grown), r);
        absorb_neighbours(grown);
    } else if (count_ < kCapacity) {
        at(count_++) = r;
    } else {
        // Full: of the list and the new one, the pair whose joining adds the least area.
        std::array<DirtyRect, kCapacity + 1> all;
        std::copy(rects_.begin(), rects_.end(), all.begin());
        all[kCapacity] = r;
        int best_i = 0, best_j = 1;
        int64_t best = INT64_MAX;
        for (int i = 0; i < kCapacity; ++i) {
            for (int j = i + 1; j <= kCapacity; ++j) {
                const DirtyRect& a = all[static_cast<size_t>(i)];
                const DirtyRect& b = all[static_cast<size_t>(j)];
                const int64_t added = area(joined(a, b)) - area(a) - area(b);
                if (added < best) {
                    best = added;
                    best_i = i;
                    best_j = j;
                }
            }
        }
        at(best_i) = joined(all[static_cast<size_t>(best_i)], all[static_cast<size_t>(best_j)]);
        if (best_j < kCapacity) at(best_j) = r;  // the new one takes the freed place
        absorb_neighbours(best_i);
    }
    // The next change most likely lies beside this one.
    for (int i = 0; i < count_; ++i) {
        if (contains(at(i), r.left, r.top)) {
            last_ = i;
            break;
        }
    }
}

namespace {

// Eight pixels at once, as one word.
uint64_t word_at(const uint8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Of a word of eight pixels with some bits set, the place of the first and of the last pixel
// with a set bit.
int first_byte(uint64_t w) {
    return (std::endian::native == std::endian::little ? std::countr_zero(w)
                                                       : std::countl_zero(w)) /
           8;
}
int last_byte(uint64_t w) {
    return 7 - (std::endian::native == std::endian::little ? std::countl_zero(w)
                                                           : std::countr_zero(w)) /
                   8;
}

// The first pixel of row[from..to] that is not `colour`, or -1 when there is none: eight at a
// time while eight remain.
int first_other(const uint8_t* row, int from, int to, uint8_t colour) {
    const uint64_t all = 0x0101010101010101ull * colour;
    int x = from;
    for (; x + 8 <= to + 1; x += 8) {
        const uint64_t other = word_at(row + x) ^ all;
        if (other != 0) return x + first_byte(other);
    }
    for (; x <= to; ++x)
        if (row[x] != colour) return x;
    return -1;
}

// The last such pixel of row[from..to], knowing that one exists.
int last_other(const uint8_t* row, int from, int to, uint8_t colour) {
    const uint64_t all = 0x0101010101010101ull * colour;
    int x = to;
    for (; x - 7 >= from; x -= 8) {
        const uint64_t other = word_at(row + x - 7) ^ all;
        if (other != 0) return x - 7 + last_byte(other);
    }
    for (; x >= from; --x)
        if (row[x] != colour) return x;
    return from;
}

}  // namespace

void Screen::put_pixels(int x, int y, const PixelOffset* offsets, int count, uint8_t colour) {
    // One record of what changed: the box of the pixels that did.
    int left = kWidth, top = kHeight, right = -1, bottom = -1;
    for (int i = 0; i < count; ++i) {
        const int px = x + offsets[i].dx, py = y + offsets[i].dy;
        if (!inside(px, py)) continue;
        uint8_t& p = pixels_[static_cast<size_t>(py * kWidth + px)];
        if (p == colour) continue;
        p = colour;
        left = std::min(left, px);
        right = std::max(right, px);
        top = std::min(top, py);
        bottom = std::max(bottom, py);
    }
    if (right >= 0) mark(left, top, right, bottom);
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
    // empty, so the display has nothing to present. Each row is searched for its first and last
    // pixel of another colour, and only what lies between them is painted.
    int left = kWidth, right = -1, top = -1, bottom = -1;
    for (int y = y0; y <= y1; ++y) {
        uint8_t* row = &pixels_[static_cast<size_t>(y * kWidth)];
        const int first = first_other(row, x0, x1, colour);
        if (first < 0) continue;
        const int last = last_other(row, first, x1, colour);
        std::memset(row + first, colour, static_cast<size_t>(last - first + 1));
        left = std::min(left, first);
        right = std::max(right, last);
        if (top < 0) top = y;
        bottom = y;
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
    if (inside(x0, y0) && inside(x1, y1)) {
        draw_short_line(x0, y0, x1, y1, colour);
        return;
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

void Screen::draw_short_line(int x0, int y0, int x1, int y1, uint8_t colour) {
    // The same walk as above from step 0 to the end (y0 <= y1), 64 steps at a time: which steps
    // changed a pixel is noted as bits and where each step drew in a small table, so that the
    // walk itself takes no branch on the pixels (whether a pixel of a clock hand changes is a
    // toss-up that the processor would guess wrong half the time). Both coordinates only ever
    // move one way, so the first and the last pixel that changed span the whole change.
    const int dx = std::abs(x1 - x0);
    const int dy = y1 - y0;
    const int sx = x0 < x1 ? 1 : -1;
    const bool shallow = dx >= dy;
    const int major = shallow ? dx : dy;
    const int minor = shallow ? dy : dx;
    const int major_step = shallow ? sx : kWidth;  // index steps along the line
    const int minor_step = shallow ? kWidth : sx;
    int err = major / 2;
    int index = y0 * kWidth + x0;
    int first = -1, last = -1;  // indexes of pixels
    int at[64];
    for (int start = 0; start <= major; start += 64) {
        const int steps = std::min(64, major + 1 - start);
        uint64_t changed = 0;
        for (int i = 0; i < steps; ++i) {
            uint8_t& p = pixels_[static_cast<size_t>(index)];
            changed |= uint64_t{p != colour} << i;
            p = colour;
            at[i] = index;
            err -= minor;
            if (err < 0) {
                index += minor_step;
                err += major;
            }
            index += major_step;
        }
        if (changed == 0) continue;
        if (first < 0) first = at[std::countr_zero(changed)];
        last = at[63 - std::countl_zero(changed)];
    }
    if (first < 0) return;
    const int fx = first % kWidth, fy = first / kWidth;
    const int lx = last % kWidth, ly = last / kWidth;
    mark(std::min(fx, lx), fy, std::max(fx, lx), ly);
}
