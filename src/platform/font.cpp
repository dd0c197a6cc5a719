#include "platform/font.h"

#include "platform/screen.h"

namespace {

struct FontPoint {
    int8_t x, y;  // x == kPenUp lifts the pen
};
struct FontGlyph {
    int16_t left, right;
    uint16_t first, count;
};
constexpr int kPenUp = -128;

#include "font_glyphs.inc"

// Font units to pixels at size 4: 0.3 across, 0.28 down. The cell's top stands 7 units (two
// pixels) above the capitals, so marks on the row just under the top stay clear of them.
constexpr int kScaleXNum = 3, kScaleXDen = 10;
constexpr int kScaleYNum = 7, kScaleYDen = 25;
constexpr int kCellTop = kFontCapTop - 7;

// round(units * num * size / (den * 4)), halves rounded up, for any sign of units.
int scale(int units, int num, int den, int size) {
    const long n = 2L * units * num * size;
    const long d = 2L * den * 4;
    const long q = n + d / 2;
    return static_cast<int>(q >= 0 ? q / d : -((-q + d - 1) / d));
}

int px(int units, int size) { return scale(units, kScaleXNum, kScaleXDen, size); }
int py(int units, int size) { return scale(units, kScaleYNum, kScaleYDen, size); }

const FontGlyph& glyph(char c) { return kFontGlyphs[static_cast<unsigned char>(c)]; }

}  // namespace

int font_text_width(const char* text, int size) {
    int units = 0;
    for (const char* p = text; *p; ++p) units += glyph(*p).right - glyph(*p).left;
    return px(units, size);
}

int font_text_height(int size) { return py(kFontDescent - kCellTop, size) + 1; }

void font_draw(Screen& screen, int x, int y, const char* text, uint8_t colour, int size) {
    int pen = 0;  // advance so far, in font units, so rounding never accumulates
    for (const char* p = text; *p; ++p) {
        const FontGlyph& g = glyph(*p);
        bool down = false;
        int last_x = 0, last_y = 0;
        for (int i = 0; i < g.count; ++i) {
            const FontPoint& pt = kFontPoints[g.first + i];
            if (pt.x == kPenUp) {
                down = false;
                continue;
            }
            const int sx = x + px(pen + pt.x - g.left, size);
            const int sy = y + py(pt.y - kCellTop, size);
            if (down) screen.draw_line(last_x, last_y, sx, sy, colour);
            last_x = sx;
            last_y = sy;
            down = true;
        }
        // A glyph of a single point still shows a dot.
        if (g.count == 1 && kFontPoints[g.first].x != kPenUp) screen.put(last_x, last_y, colour);
        pen += g.right - g.left;
    }
}
