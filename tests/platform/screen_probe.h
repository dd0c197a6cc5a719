// Small readers of a Screen for the graphics and font tests: the pixels of a colour, the pixels
// that differ between two copies, and their bounding box.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/screen.h"

using Pixel = std::pair<int, int>;  // (x, y)
using PixelList = std::vector<Pixel>;

struct Box {
    int left, top, right, bottom;  // inclusive; empty when right < left
    bool operator==(const Box&) const = default;
};

// Every pixel that satisfies pred(colour), in row order.
template <typename Pred>
PixelList pixels_where(const Screen& s, Pred pred) {
    PixelList out;
    for (int y = 0; y < Screen::kHeight; ++y)
        for (int x = 0; x < Screen::kWidth; ++x)
            if (pred(s.get(x, y))) out.emplace_back(x, y);
    return out;
}

inline PixelList lit_pixels(const Screen& s) {
    return pixels_where(s, [](uint8_t c) { return c != 0; });
}

inline PixelList pixels_of(const Screen& s, uint8_t colour) {
    return pixels_where(s, [colour](uint8_t c) { return c == colour; });
}

inline Box bounding_box(const PixelList& pixels) {
    Box b{Screen::kWidth, Screen::kHeight, -1, -1};
    for (const Pixel& p : pixels) {
        b.left = std::min(b.left, p.first);
        b.top = std::min(b.top, p.second);
        b.right = std::max(b.right, p.first);
        b.bottom = std::max(b.bottom, p.second);
    }
    if (pixels.empty()) b = Box{0, 0, -1, -1};
    return b;
}

// The screen's pixels as a plain copy, to compare before and after an operation.
inline std::vector<uint8_t> snapshot(const Screen& s) {
    return std::vector<uint8_t>(s.pixels(), s.pixels() + Screen::kWidth * Screen::kHeight);
}

inline PixelList changed_pixels(const std::vector<uint8_t>& before, const Screen& after) {
    PixelList out;
    for (int y = 0; y < Screen::kHeight; ++y)
        for (int x = 0; x < Screen::kWidth; ++x)
            if (before[static_cast<size_t>(y * Screen::kWidth + x)] != after.get(x, y))
                out.emplace_back(x, y);
    return out;
}

inline PixelList shifted(const PixelList& pixels, int dx, int dy) {
    PixelList out;
    for (const Pixel& p : pixels) out.emplace_back(p.first + dx, p.second + dy);
    return out;
}

// The order in which the readers above list pixels: row by row, left to right.
inline bool row_order(const Pixel& a, const Pixel& b) {
    return a.second != b.second ? a.second < b.second : a.first < b.first;
}

inline PixelList on_screen(const PixelList& pixels) {
    PixelList out;
    for (const Pixel& p : pixels)
        if (Screen::inside(p.first, p.second)) out.push_back(p);
    std::sort(out.begin(), out.end(), row_order);
    return out;
}
