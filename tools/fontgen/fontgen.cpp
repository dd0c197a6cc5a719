// fontgen: converts a Hershey font file (.jhf) into the glyph table of the game's stroked font.
//
// The .jhf file holds one glyph per line for the characters 32..127 in order: a 5-column number,
// a 3-column vertex count, then pairs of characters, each coordinate stored as its distance from
// 'R'. The first pair is the glyph's left and right bound; " R" lifts the pen.
//
// The strokes are prepared for drawing at about a third of a pixel per unit:
// - a dot drawn as a tiny loop (the dots of i, j, !, ?, :, ;, the period) becomes a single point,
//   which the font draws as one pixel instead of a smudge;
// - up-and-down kinks of one unit in a stroke are levelled (they would round into steps of a
//   whole pixel, as at the waist of "5" and in the bowls of "6" and "9");
// - the period, the comma and the lower dots of the colon and semicolon sit on the baseline, as
//   the dot of "!" does (the source sets them a little higher);
// - the minus sign takes the advance and the width of a digit, so that it is as wide as a digit
//   (the game measures its columns and the dots of its dotted vowels with it).
// Beyond ASCII the table gets the code page 437 letters that the game's texts hold without dots:
// a ring (0x86) and A ring (0x8F), composed from a and A with a small ring above them, inside the
// character cell, whose top stands 7 units above the capitals.
//
// Each glyph row holds its advance bounds, the extent of its strokes, whether the strokes stand
// in the middle of the advance, and where its points are.
//
// Usage: fontgen INPUT.jhf OUTPUT.inc
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kPenUp = -128;

struct Point {
    int x, y;
};

struct Glyph {
    int left = 0, right = 0;
    std::vector<Point> points;  // {kPenUp, 0} separates strokes
    bool present = false;
};

bool parse_glyph(const std::string& line, Glyph& glyph) {
    if (line.size() < 8) return false;
    int count = 0;
    try {
        count = std::stoi(line.substr(5, 3));
    } catch (...) {
        return false;
    }
    const std::string data = line.substr(8);
    if (count < 1 || data.size() < static_cast<size_t>(count) * 2) return false;
    glyph.left = data[0] - 'R';
    glyph.right = data[1] - 'R';
    for (int i = 1; i < count; ++i) {
        const char cx = data[static_cast<size_t>(2 * i)];
        const char cy = data[static_cast<size_t>(2 * i + 1)];
        if (cx == ' ' && cy == 'R') {
            glyph.points.push_back({kPenUp, 0});
        } else {
            glyph.points.push_back({cx - 'R', cy - 'R'});
        }
    }
    glyph.present = true;
    return true;
}

// A ring from y = top down to y = bottom, three units to each side of x = cx: drawn at the
// game's size it is a diamond of four pixels, the smallest ring that shows its hole.
void add_ring(Glyph& glyph, int cx, int top, int bottom) {
    if (!glyph.points.empty()) glyph.points.push_back({kPenUp, 0});
    const int middle = top + 3;
    for (const Point p : {Point{cx, top}, Point{cx + 3, middle}, Point{cx, bottom},
                          Point{cx - 3, middle}, Point{cx, top}})
        glyph.points.push_back(p);
}

// Calls f(first, last) for each stroke, as indexes into glyph.points (last excluded).
template <typename F>
void for_each_stroke(const Glyph& glyph, F f) {
    size_t start = 0;
    for (size_t i = 0; i <= glyph.points.size(); ++i) {
        if (i == glyph.points.size() || glyph.points[i].x == kPenUp) {
            if (i > start) f(start, i);
            start = i + 1;
        }
    }
}

// Levels the small up-and-down kinks of a stroke: a point (or a level run of points) above or
// below both its neighbours by at most one unit takes the height of the nearer neighbour. At a
// third of a pixel per unit such a kink would otherwise round into a step of a whole pixel, as at
// the waist of "5" and the bowls of "6" and "9". A closed stroke wraps around.
void level_kinks(Glyph& glyph) {
    for_each_stroke(glyph, [&](size_t first, size_t last) {
        std::vector<Point>& p = glyph.points;
        const bool closed =
            last - first > 2 && p[first].x == p[last - 1].x && p[first].y == p[last - 1].y;
        const size_t n = closed ? last - first - 1 : last - first;  // distinct points
        if (n < 3) return;
        auto at = [&](size_t k) -> Point& { return p[first + k % n]; };
        for (size_t i = 0; i < n;) {
            size_t j = i;  // the level run i..j
            while (j + 1 < (closed ? i + n - 1 : n) && at(j + 1).y == at(i).y) ++j;
            const bool has_prev = closed || i > 0, has_next = closed || j + 1 < n;
            if (has_prev && has_next) {
                const int y = at(i).y, before = at(i + n - 1).y, after = at(j + 1).y;
                const int d_before = before - y, d_after = after - y;
                const bool extreme = (d_before > 0 && d_after > 0) || (d_before < 0 && d_after < 0);
                const int nearer = std::abs(d_before) <= std::abs(d_after) ? before : after;
                if (extreme && std::abs(nearer - y) <= 1)
                    for (size_t k = i; k <= j; ++k) at(k).y = nearer;
            }
            i = j + 1;
        }
        if (closed) p[last - 1] = p[first];
    });
}

// Replaces every stroke that spans at most two units each way by the single point at its centre.
void collapse_dots(Glyph& glyph) {
    std::vector<Point> out;
    for_each_stroke(glyph, [&](size_t first, size_t last) {
        int x0 = 1000, x1 = -1000, y0 = 1000, y1 = -1000;
        for (size_t i = first; i < last; ++i) {
            x0 = std::min(x0, glyph.points[i].x);
            x1 = std::max(x1, glyph.points[i].x);
            y0 = std::min(y0, glyph.points[i].y);
            y1 = std::max(y1, glyph.points[i].y);
        }
        if (!out.empty()) out.push_back({kPenUp, 0});
        if (last - first > 1 && x1 - x0 <= 2 && y1 - y0 <= 2) {
            out.push_back({(x0 + x1) / 2, (y0 + y1) / 2});
        } else {
            out.insert(out.end(), glyph.points.begin() + static_cast<long>(first),
                       glyph.points.begin() + static_cast<long>(last));
        }
    });
    glyph.points = out;
}

// Moves the strokes that lie wholly below the glyph's middle (y >= 0) down by dy units.
void lower_strokes(Glyph& glyph, int dy) {
    for_each_stroke(glyph, [&](size_t first, size_t last) {
        bool low = true;
        for (size_t i = first; i < last; ++i) low = low && glyph.points[i].y >= 0;
        if (!low) return;
        for (size_t i = first; i < last; ++i) glyph.points[i].y += dy;
    });
}

int min_x(const Glyph& g) {
    int m = 1000;
    for (const Point& p : g.points)
        if (p.x != kPenUp && p.x < m) m = p.x;
    return m == 1000 ? 0 : m;
}

int max_x(const Glyph& g) {
    int m = -1000;
    for (const Point& p : g.points)
        if (p.x != kPenUp && p.x > m) m = p.x;
    return m == -1000 ? 0 : m;
}

int min_y(const Glyph& g) {
    int m = 1000;
    for (const Point& p : g.points)
        if (p.x != kPenUp && p.y < m) m = p.y;
    return m == 1000 ? 0 : m;
}

int max_y(const Glyph& g) {
    int m = -1000;
    for (const Point& p : g.points)
        if (p.x != kPenUp && p.y > m) m = p.y;
    return m == -1000 ? 0 : m;
}

// Whether the strokes stand in the middle of the advance, as in A, O, T, n, o.
bool centred(const Glyph& g) {
    return !g.points.empty() && min_x(g) + max_x(g) == g.left + g.right;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: fontgen INPUT.jhf OUTPUT.inc\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "fontgen: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::vector<Glyph> glyphs(256);
    std::string line;
    int code = 32;
    while (std::getline(in, line) && code < 128) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (!parse_glyph(line, glyphs[static_cast<size_t>(code)])) {
            std::cerr << "fontgen: malformed glyph for code " << code << "\n";
            return 1;
        }
        ++code;
    }
    if (code < 127) {
        std::cerr << "fontgen: " << argv[1] << " holds only " << code - 32 << " glyphs\n";
        return 1;
    }
    glyphs[127] = Glyph{};  // the block glyph at 127 is not a character of the game

    for (Glyph& g : glyphs) {
        collapse_dots(g);
        level_kinks(g);
    }
    // The dot of "!" marks the baseline; the period's dot (a single point now) is brought to it,
    // and the low strokes of the comma, colon and semicolon follow by the same amount.
    const int drop = max_y(glyphs['!']) - max_y(glyphs['.']);
    for (const char c : {'.', ',', ':', ';'})
        lower_strokes(glyphs[static_cast<unsigned char>(c)], drop);

    // The minus takes a digit's advance and width, at its own height.
    Glyph& minus = glyphs['-'];
    const Glyph& zero = glyphs['0'];
    const int bar = minus.points.front().y;
    minus.left = zero.left;
    minus.right = zero.right;
    minus.points = {{min_x(zero), bar}, {max_x(zero), bar}};

    int cap_top = 1000;
    for (int c = 'A'; c <= 'Z'; ++c)
        cap_top = std::min(cap_top, min_y(glyphs[static_cast<size_t>(c)]));
    int descent = -1000;
    for (int c = 'a'; c <= 'z'; ++c)
        descent = std::max(descent, max_y(glyphs[static_cast<size_t>(c)]));

    // The cell's top: two pixels above the capitals at the game's size, room for the dots that
    // the game puts on the row just under it and for the rings.
    const int cell_top = cap_top - 7;
    const int x_height_top = min_y(glyphs['x']);
    Glyph a_ring = glyphs['a'];
    add_ring(a_ring, 0, cell_top, x_height_top - 8);  // a free row between ring and letter
    glyphs[0x86] = a_ring;
    Glyph big_a_ring = glyphs['A'];
    add_ring(big_a_ring, 0, cell_top, cap_top);  // the ring sits on the apex
    glyphs[0x8F] = big_a_ring;

    std::ostringstream out;
    out << "// Generated by tools/fontgen from " << argv[1] << ". Do not edit.\n";
    out << "inline constexpr int kFontCellTop = " << cell_top << ";\n";
    out << "inline constexpr int kFontCapTop = " << cap_top << ";\n";
    out << "inline constexpr int kFontDescent = " << descent << ";\n";
    out << "inline constexpr int kFontXHeightTop = " << x_height_top << ";\n";
    out << "inline constexpr int kFontXHeightBottom = " << max_y(glyphs['x']) << ";\n";
    out << "inline constexpr FontPoint kFontPoints[] = {\n";
    std::vector<int> first(256, 0);
    int total = 0;
    for (size_t c = 0; c < 256; ++c) {
        first[c] = total;
        if (glyphs[c].points.empty()) continue;
        out << "    // " << c << "\n   ";
        for (const Point& p : glyphs[c].points) {
            out << " {" << p.x << ", " << p.y << "},";
            ++total;
        }
        out << "\n";
    }
    if (total == 0) out << "    {0, 0},\n";
    out << "};\n";
    out << "inline constexpr FontGlyph kFontGlyphs[256] = {\n";
    for (size_t c = 0; c < 256; ++c) {
        const Glyph& g = glyphs[c];
        out << "    {" << g.left << ", " << g.right << ", " << min_x(g) << ", " << max_x(g) << ", "
            << min_y(g) << ", " << max_y(g) << ", " << (centred(g) ? "true" : "false") << ", "
            << first[c] << ", " << g.points.size() << "},\n";
    }
    out << "};\n";

    const std::string tmp = std::string(argv[2]) + ".tmp";
    {
        std::ofstream file(tmp);
        file << out.str();
        if (!file) {
            std::cerr << "fontgen: cannot write " << tmp << "\n";
            return 1;
        }
    }
    if (std::rename(tmp.c_str(), argv[2]) != 0) {
        std::cerr << "fontgen: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
