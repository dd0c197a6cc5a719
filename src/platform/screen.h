// The 640x480 screen of colour indexes 0..15, with a short list of the rectangles that changed
// since it was last presented. Every drawing operation ends here; a display only reads it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct DirtyRect {
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; empty when right < left
    bool empty() const { return right < left || bottom < top; }
    bool operator==(const DirtyRect&) const = default;
};

// What changed: at most kCapacity rectangles, each the bounding box of the changes gathered
// into it. A change next to or over a rectangle joins it; when a change finds the list full, the
// two rectangles whose joining adds the least area become one. So the list stays short while the
// pixels it covers stay near the ones that changed (a clock hand, a price column and a point of
// the chart are three small rectangles, not one that spans the screen).
class DirtyRects {
  public:
    static constexpr int kCapacity = 8;
    // Rectangles this close (in pixels) count as touching: the glyphs of one text join.
    static constexpr int kNear = 2;

    bool empty() const { return count_ == 0; }
    int size() const { return count_; }
    const DirtyRect& operator[](int i) const { return rects_[static_cast<size_t>(i)]; }
    const DirtyRect* begin() const { return rects_.data(); }
    const DirtyRect* end() const { return rects_.data() + count_; }
    // The bounding box of all of them; empty when nothing changed.
    DirtyRect bounds() const;

    // Records a change covering (x0, y0) to (x1, y1), corners included, x0 <= x1, y0 <= y1.
    void add(int x0, int y0, int x1, int y1) {
        if (count_ > 0) {
            DirtyRect& r = rects_[static_cast<size_t>(last_)];
            if (x0 >= r.left && x1 <= r.right && y0 >= r.top && y1 <= r.bottom) return;
        }
        add_slow(DirtyRect{x0, y0, x1, y1});
    }

  private:
    void add_slow(DirtyRect r);
    // Joins rects_[i] with every other rectangle it now touches.
    void absorb_neighbours(int i);

    std::array<DirtyRect, kCapacity> rects_{};
    int count_ = 0;
    int last_ = 0;  // the rectangle that took the last change: the next one is likely beside it
};

// A pixel's place relative to a point, as a glyph keeps its pixels.
struct PixelOffset {
    int8_t dx, dy;
};

class Screen {
  public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    Screen() { pixels_.fill(0); }

    // Colour at (x, y); 0 outside the screen.
    uint8_t get(int x, int y) const {
        return inside(x, y) ? pixels_[static_cast<size_t>(y * kWidth + x)] : 0;
    }
    // Sets one pixel; outside the screen nothing happens.
    void put(int x, int y, uint8_t colour) {
        if (!inside(x, y)) return;
        uint8_t& p = pixels_[static_cast<size_t>(y * kWidth + x)];
        if (p == colour) return;
        p = colour;
        mark(x, y, x, y);
    }
    // Sets the pixels at (x, y) plus each offset, those on the screen.
    void put_pixels(int x, int y, const PixelOffset* offsets, int count, uint8_t colour);
    // Fills the rectangle with corners (x0, y0) and (x1, y1), both included, clipped.
    void fill_rect(int x0, int y0, int x1, int y1, uint8_t colour);
    // The pixels of a straight line; the same set whichever end it starts from.
    void draw_line(int x0, int y0, int x1, int y1, uint8_t colour);
    void clear(uint8_t colour = 0) { fill_rect(0, 0, kWidth - 1, kHeight - 1, colour); }

    const uint8_t* pixels() const { return pixels_.data(); }
    // How many times a drawing operation has changed the screen's pixels (taking what changed
    // leaves it standing): while it stands, every pixel is as it was.
    uint64_t changes() const { return changes_; }
    const DirtyRects& dirty() const { return dirty_; }
    // Returns what changed and starts a new record.
    DirtyRects take_dirty() {
        const DirtyRects d = dirty_;
        dirty_ = DirtyRects{};
        return d;
    }

    static bool inside(int x, int y) { return x >= 0 && y >= 0 && x < kWidth && y < kHeight; }

  private:
    void mark(int x0, int y0, int x1, int y1) {
        ++changes_;
        dirty_.add(x0, y0, x1, y1);
    }
    // A line whose ends both lie on the screen: no clipping, one record of what changed.
    void draw_short_line(int x0, int y0, int x1, int y1, uint8_t colour);

    std::array<uint8_t, kWidth * kHeight> pixels_;
    DirtyRects dirty_;
    uint64_t changes_ = 0;
};

// The standard 16-colour palette as 0xRRGGBB.
inline constexpr std::array<uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
