#include "platform/graphics.h"

#include <algorithm>
#include <cstdlib>

#include "platform/font.h"
#include "platform/screen.h"

namespace {

struct GraphicsState {
    Screen* screen = nullptr;
    uint8_t colour = WHITE;
    uint8_t fill_colour = WHITE;
    int text_size = 4;
};

GraphicsState g_state;
// Screens bound so far: a stamp's high part, so that no stamp of one binding is one of another.
uint64_t g_bindings = 0;

uint8_t colour_index(int colour) { return static_cast<uint8_t>(colour & 15); }

}  // namespace

void initgraph(Screen& screen) {
    g_state = GraphicsState{};
    g_state.screen = &screen;
    ++g_bindings;
    screen.clear(BLACK);
}

uint64_t screen_stamp() {
    // A binding's own changes would need 2^40 drawing operations to reach the next binding's.
    return g_state.screen ? (g_bindings << 40) + g_state.screen->changes() : 0;
}

void restorecrtmode() { g_state.screen = nullptr; }

DrawingElsewhere::DrawingElsewhere(Screen& other)
    : screen_(g_state.screen),
      colour_(g_state.colour),
      fill_colour_(g_state.fill_colour),
      text_size_(g_state.text_size),
      bindings_(g_bindings) {
    initgraph(other);
}

DrawingElsewhere::~DrawingElsewhere() {
    g_state.screen = screen_;
    g_state.colour = static_cast<uint8_t>(colour_);
    g_state.fill_colour = static_cast<uint8_t>(fill_colour_);
    g_state.text_size = text_size_;
    g_bindings = bindings_;
}

void setcolor(int colour) { g_state.colour = colour_index(colour); }
int getcolor() { return g_state.colour; }

// Only the solid fill exists; the pattern is kept so that callers read as they always did.
void setfillstyle(int, int colour) { g_state.fill_colour = colour_index(colour); }

// Only solid one-pixel lines exist; the call is kept so that callers read as they always did.
void setlinestyle(int, unsigned, int) {}

// Character sizes run from 1 to 10, as they always did; 4 is the game's.
void settextstyle(int, int, int size) { g_state.text_size = std::clamp(size, 1, 10); }

void putpixel(int x, int y, int colour) {
    if (g_state.screen) g_state.screen->put(x, y, colour_index(colour));
}

int getpixel(int x, int y) { return g_state.screen ? g_state.screen->get(x, y) : 0; }

void bar(int left, int top, int right, int bottom) {
    if (!g_state.screen) return;
    g_state.screen->fill_rect(left, top, right, bottom, g_state.fill_colour);
}

void rectangle(int left, int top, int right, int bottom) {
    line(left, top, right, top);
    line(right, top, right, bottom);
    line(right, bottom, left, bottom);
    line(left, bottom, left, top);
}

void line(int x0, int y0, int x1, int y1) {
    if (g_state.screen) g_state.screen->draw_line(x0, y0, x1, y1, g_state.colour);
}

namespace {

constexpr int64_t kMaxRadius = 32767;

// Whether (dx, dy) lies inside the ellipse with radii a and b (integer test, no rounding drift).
bool in_ellipse(int64_t dx, int64_t dy, int64_t a, int64_t b) {
    if (a == 0) return dx == 0 && dy * dy <= b * b;
    if (b == 0) return dy == 0 && dx * dx <= a * a;
    return dx * dx * b * b + dy * dy * a * a <= a * a * b * b;
}

}  // namespace

void fillellipse(int x, int y, int xradius, int yradius) {
    if (!g_state.screen) return;
    // Radii beyond the 16-bit range the game works in are held there, which keeps the products
    // of the inside test within 64 bits.
    const int64_t a = std::min(std::abs(static_cast<int64_t>(xradius)), kMaxRadius);
    const int64_t b = std::min(std::abs(static_cast<int64_t>(yradius)), kMaxRadius);
    // Only the rows and columns that lie on the screen are visited.
    const int64_t dy0 = std::max(-b, -static_cast<int64_t>(y));
    const int64_t dy1 = std::min(b, static_cast<int64_t>(Screen::kHeight - 1) - y);
    const int64_t dx0 = std::max(-a, -static_cast<int64_t>(x));
    const int64_t dx1 = std::min(a, static_cast<int64_t>(Screen::kWidth - 1) - x);
    // Every point of the ellipse is painted once: the rim (a point with a 4-neighbour outside the
    // ellipse) in the drawing colour, the rest in the fill colour.
    for (int64_t dy = dy0; dy <= dy1; ++dy) {
        for (int64_t dx = dx0; dx <= dx1; ++dx) {
            if (!in_ellipse(dx, dy, a, b)) continue;
            const bool rim = !in_ellipse(dx - 1, dy, a, b) || !in_ellipse(dx + 1, dy, a, b) ||
                             !in_ellipse(dx, dy - 1, a, b) || !in_ellipse(dx, dy + 1, a, b);
            g_state.screen->put(x + static_cast<int>(dx), y + static_cast<int>(dy),
                                rim ? g_state.colour : g_state.fill_colour);
        }
    }
}

void clearviewport() {
    if (g_state.screen) g_state.screen->clear(0);
}

void outtextxy(int x, int y, const char* text) {
    if (g_state.screen) font_draw(*g_state.screen, x, y, text, g_state.colour, g_state.text_size);
}

int textwidth(const char* text) { return font_text_width(text, g_state.text_size); }

int textheight(const char*) { return font_text_height(g_state.text_size); }
