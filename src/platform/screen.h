// The 640x480 screen of colour indexes 0..15, with the rectangle that changed since it was last
// presented. Every drawing operation ends here; a display only reads it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct DirtyRect {
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; empty when right < left
    bool empty() const { return right < left || bottom < top; }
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
    // Fills the rectangle with corners (x0, y0) and (x1, y1), both included, clipped.
    void fill_rect(int x0, int y0, int x1, int y1, uint8_t colour);
    // The pixels of a straight line; the same set whichever end it starts from.
    void draw_line(int x0, int y0, int x1, int y1, uint8_t colour);
    void clear(uint8_t colour = 0) { fill_rect(0, 0, kWidth - 1, kHeight - 1, colour); }

    const uint8_t* pixels() const { return pixels_.data(); }
    const DirtyRect& dirty() const { return dirty_; }
    // Returns the changed rectangle and starts a new record.
    DirtyRect take_dirty() {
        DirtyRect d = dirty_;
        dirty_ = DirtyRect{};
        return d;
    }

    static bool inside(int x, int y) { return x >= 0 && y >= 0 && x < kWidth && y < kHeight; }

  private:
    void mark(int x0, int y0, int x1, int y1);

    std::array<uint8_t, kWidth * kHeight> pixels_;
    DirtyRect dirty_;
};

// The standard 16-colour palette as 0xRRGGBB.
inline constexpr std::array<uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
