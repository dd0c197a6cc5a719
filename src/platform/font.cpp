#include "platform/font.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "platform/screen.h"

namespace {

struct FontPoint {
    int8_t x, y;  // x == kPenUp lifts the pen
};
struct FontGlyph {
    int16_t left, right;                 // advance bounds
    int16_t min_x, max_x, min_y, max_y;  // extent of the strokes
    bool centred;                        // the strokes stand in the middle of the advance
    uint16_t first, count;
};
constexpr int kPenUp = -128;

#include "font_glyphs.inc"

// Font units to pixels at size 4: 0.3 across, 2/7 down. Down, the 7 units between the cell's top
// and the capitals become two pixels (marks on the row just under the top stay clear of the
// capitals), the capitals exactly 6 pixels, and the x-height, baseline and descender fall on
// whole rows.
constexpr int kScaleXNum = 3, kScaleXDen = 10;
constexpr int kScaleYNum = 2, kScaleYDen = 7;
constexpr int kCellTop = kFontCellTop;

// round(units * num * size / (den * 4)), halves rounded up, for any sign of units.
int scale(int units, int num, int den, int size) {
    const int64_t n = int64_t{2} * units * num * size;
    const int64_t d = int64_t{2} * den * 4;
    const int64_t q = n + d / 2;
    return static_cast<int>(q >= 0 ? q / d : -((-q + d - 1) / d));
}

int px(int units, int size) { return scale(units, kScaleXNum, kScaleXDen, size); }
int py(int units, int size) { return scale(units, kScaleYNum, kScaleYDen, size); }

const FontGlyph& glyph(char c) { return kFontGlyphs[static_cast<unsigned char>(c)]; }

// A glyph laid out on whole pixels. Its strokes reach `span` columns right of the first, after
// `lead` blank ones, and at least one blank column follows them within the advance, so
// neighbouring glyphs never touch. A glyph centred in its advance (A, O, T, n, o) gets an even
// span, so that its middle falls on a pixel and it stays symmetric; the dots that the game puts
// over A, O, a and o then stand evenly over them. Every glyph is laid out the same wherever it
// stands, and a text's width is the sum of its glyphs' advances: the width of a prefix is exactly
// where the next glyph starts.
struct Layout {
    int advance, lead, span;
};

Layout layout(char c, int size) {
    const FontGlyph& g = glyph(c);
    const int natural = px(g.right - g.left, size);
    if (g.count == 0) return {natural, 0, 0};
    const int width = g.max_x - g.min_x;
    int span = g.centred ? 2 * scale(width, kScaleXNum, 2 * kScaleXDen, size) : px(width, size);
    // Digits and the minus keep their common advance, so that numbers line up in columns, and
    // stand in the middle of it, so that a narrow 1 leaves no hole in a number.
    if ((c >= '0' && c <= '9') || c == '-') {
        span = std::min(span, natural - 2);
        return {natural, (natural - 1 - span) / 2, span};
    }
    const int advance = std::max(natural, span + 2);
    const int lead = std::clamp(px(g.min_x - g.left, size), 0, advance - span - 2);
    return {advance, lead, span};
}

// Column of a stroke point: the stroke extent mapped onto exactly `span` columns, halves rounded
// towards the glyph's middle so that a symmetric glyph stays symmetric.
int column(const FontGlyph& g, const Layout& l, int x) {
    const int width = g.max_x - g.min_x;
    if (width == 0) return l.lead;
    const int u = x - g.min_x;
    const int q = u * l.span;
    int c = q / width;
    const int twice_rest = 2 * (q % width);
    if (twice_rest > width || (twice_rest == width && 2 * u < width)) ++c;
    return l.lead + c;
}

// The pixels of one stroke, a polyline, collected so that the stroke can be drawn as one thin
// path. Two clean-ups keep small glyphs crisp:
// - Where two segments meet, rounding can leave an elbow: a pixel beside and a pixel below the
//   previous one, where a single diagonal step would do. The elbow pixel is left out unless it is
//   a corner of the glyph (a sharp turn, as at the foot of "L") or lies on the glyph's outermost
//   rows or columns (which keeps the flat tops and sides of round capitals).
// - In a glyph exactly as tall as the x-height (five rows at the game's size), a curve that ends
//   with a one-pixel hook off a level run would close the opening of c, e or s; that last pixel
//   is left out.
template <typename Sink>
class StrokePath {
  public:
    struct Box {
        int left, top, right, bottom;
    };

    explicit StrokePath(Sink& sink) : sink_(sink) {}

    void start(Box box, bool small) {
        box_ = box;
        small_ = small;
    }
    void move_to(int x, int y) {
        finish();
        constexpr bool kStartIsCorner = true;
        add(x, y, kStartIsCorner);
    }
    // Extends the path by the straight segment to (x, y); `corner` marks its end as a corner.
    void line_to(int x, int y, bool corner) {
        if (count_ == 0) {
            add(x, y, corner);
            return;
        }
        const int x0 = pixels_[count_ - 1].x, y0 = pixels_[count_ - 1].y;
        const int dx = std::abs(x - x0), dy = -std::abs(y - y0);
        const int sx = x0 < x ? 1 : -1, sy = y0 < y ? 1 : -1;
        int err = dx + dy, cx = x0, cy = y0;
        while (cx != x || cy != y) {
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                cx += sx;
            }
            if (e2 <= dx) {
                err += dx;
                cy += sy;
            }
            add(cx, cy, corner && cx == x && cy == y);
        }
    }
    // Draws the collected pixels and starts a new path.
    void finish() {
        int first = 0, last = count_ - 1;
        if (small_ && count_ >= 4) {
            if (hook(0, 1, 2)) ++first;
            if (hook(last, last - 1, last - 2)) --last;
        }
        int kept = 0;  // pixels_[0..kept) is the thinned path so far
        for (int i = first; i <= last; ++i) {
            if (kept >= 2 && elbow(pixels_[kept - 2], pixels_[kept - 1], pixels_[i])) --kept;
            pixels_[kept++] = pixels_[i];
        }
        for (int i = 0; i < kept; ++i) sink_.put(pixels_[i].x, pixels_[i].y);
        count_ = 0;
    }

  private:
    struct Pixel {
        int x, y;
        bool corner;
    };
    static constexpr int kCapacity = 256;

    void add(int x, int y, bool corner) {
        if (count_ > 0 && pixels_[count_ - 1].x == x && pixels_[count_ - 1].y == y) {
            pixels_[count_ - 1].corner |= corner;
            return;
        }
        if (count_ == kCapacity) {  // a very long stroke: draw what is there, go on from its end
            const Pixel end = pixels_[count_ - 1];
            finish();
            pixels_[count_++] = end;
        }
        pixels_[count_++] = Pixel{x, y, corner};
    }
    // Whether the path's end pixel `end` is a one-pixel step off the level run next to it.
    bool hook(int end, int next, int after) const {
        const Pixel& e = pixels_[end];
        const Pixel& n = pixels_[next];
        const Pixel& a = pixels_[after];
        return e.y != n.y && std::abs(e.x - n.x) <= 1 && a.y == n.y;
    }
    bool elbow(const Pixel& a, const Pixel& b, const Pixel& c) const {
        if (b.corner || b.x == box_.left || b.x == box_.right || b.y == box_.top ||
            b.y == box_.bottom)
            return false;
        return std::abs(a.x - c.x) == 1 && std::abs(a.y - c.y) == 1 &&
               std::abs(a.x - b.x) + std::abs(a.y - b.y) == 1;
    }

    Sink& sink_;
    Box box_{};
    bool small_ = false;
    Pixel pixels_[kCapacity]{};
    int count_ = 0;
};

// Whether the polyline turns sharply (by more than 60 degrees) at point i of a glyph's points:
// such a point is a corner of the letter, not a step along a curve.
bool sharp_turn(const FontGlyph& g, int i) {
    if (i == 0 || i + 1 >= g.count) return true;
    const FontPoint& a = kFontPoints[g.first + i - 1];
    const FontPoint& b = kFontPoints[g.first + i];
    const FontPoint& c = kFontPoints[g.first + i + 1];
    if (a.x == kPenUp || c.x == kPenUp) return true;
    const int ux = b.x - a.x, uy = b.y - a.y, vx = c.x - b.x, vy = c.y - b.y;
    const int dot = ux * vx + uy * vy;
    // cos(angle) < 1/2  <=>  dot < |u||v| / 2
    return dot <= 0 || 4 * dot * dot < (ux * ux + uy * uy) * (vx * vx + vy * vy);
}

// Lays out glyph c at size `size` with the top-left corner of its cell at (origin, y), and hands
// its pixels to the sink.
template <typename Sink>
void lay_out_glyph(Sink& sink, char c, int size, int origin, int y) {
    const FontGlyph& g = glyph(c);
    const Layout l = layout(c, size);
    const int x_height_rows = py(kFontXHeightBottom - kFontXHeightTop, size) + 1;
    const int top = y + py(g.min_y - kCellTop, size), bottom = y + py(g.max_y - kCellTop, size);
    StrokePath<Sink> path(sink);
    path.start({origin + l.lead, top, origin + l.lead + l.span, bottom},
               bottom - top + 1 == x_height_rows);
    bool pen_down = false;
    for (int i = 0; i < g.count; ++i) {
        const FontPoint& pt = kFontPoints[g.first + i];
        if (pt.x == kPenUp) {
            pen_down = false;
            continue;
        }
        const int sx = origin + column(g, l, pt.x);
        const int sy = y + py(pt.y - kCellTop, size);
        if (pen_down) {
            path.line_to(sx, sy, sharp_turn(g, i));
        } else {
            path.move_to(sx, sy);  // a stroke of a single point is a dot
            pen_down = true;
        }
    }
    path.finish();
}

struct ScreenSink {
    Screen& screen;
    uint8_t colour;
    void put(int x, int y) { screen.put(x, y, colour); }
};

// A glyph laid out once at the size in use and kept as the offsets of its pixels from the
// corner of its cell: it is laid out the same wherever it stands. A glyph of more pixels than
// are kept here (only at the largest sizes) is laid out each time it is drawn.
constexpr int kKeptPixels = 128;
struct KeptGlyph {
    bool ready = false;
    int16_t advance = 0;
    int16_t count = 0;  // -1: too many pixels to keep
    PixelOffset pixels[kKeptPixels];
};

struct RecordSink {
    KeptGlyph& glyph;
    void put(int x, int y) {
        if (glyph.count < 0) return;
        if (glyph.count == kKeptPixels || x < -128 || x > 127 || y < -128 || y > 127) {
            glyph.count = -1;  // drawn by laying it out each time
            return;
        }
        glyph.pixels[glyph.count++] = PixelOffset{static_cast<int8_t>(x), static_cast<int8_t>(y)};
    }
};

struct KeptFont {
    int size = 0;
    std::array<KeptGlyph, 256> glyphs;
};
KeptFont g_kept;

const KeptGlyph& kept_glyph(char c, int size) {
    if (g_kept.size != size) {
        for (KeptGlyph& k : g_kept.glyphs) k.ready = false;
        g_kept.size = size;
    }
    KeptGlyph& k = g_kept.glyphs[static_cast<unsigned char>(c)];
    if (!k.ready) {
        k.advance = static_cast<int16_t>(layout(c, size).advance);
        k.count = 0;
        RecordSink sink{k};
        lay_out_glyph(sink, c, size, 0, 0);
        k.ready = true;
    }
    return k;
}

}  // namespace

int font_text_width(const char* text, int size) {
    int width = 0;
    for (const char* p = text; *p; ++p) width += kept_glyph(*p, size).advance;
    return width;
}

int font_text_height(int size) { return py(kFontDescent - kCellTop, size) + 1; }

void font_draw(Screen& screen, int x, int y, const char* text, uint8_t colour, int size) {
    int origin = x;
    for (const char* p = text; *p; ++p) {
        const KeptGlyph& k = kept_glyph(*p, size);
        if (k.count >= 0) {
            screen.put_pixels(origin, y, k.pixels, k.count, colour);
        } else {
            ScreenSink sink{screen, colour};
            lay_out_glyph(sink, *p, size, origin, y);
        }
        origin += k.advance;
    }
}
