// The drawing operations: clipping at every edge, corners included, lines the same from either
// end, the filled ellipse of the clock face, pixels, fills, clearing and the changed rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/graphics.h"
#include "platform/screen.h"
#include "screen_probe.h"

namespace {

class Graphics : public ::testing::Test {
  protected:
    void SetUp() override {
        initgraph(screen);
        screen.take_dirty();
    }
    void TearDown() override { restorecrtmode(); }

    Screen screen;
};

Box dirty_box(const Screen& s) {
    const DirtyRect d = s.dirty().bounds();
    if (d.empty()) return Box{0, 0, -1, -1};
    return Box{d.left, d.top, d.right, d.bottom};
}

// Every pixel of the screen is `inside_colour` where inside(x, y) holds and 0 elsewhere.
::testing::AssertionResult screen_is(const Screen& s, const std::function<bool(int, int)>& inside,
                                     int inside_colour) {
    for (int y = 0; y < Screen::kHeight; ++y) {
        for (int x = 0; x < Screen::kWidth; ++x) {
            const int want = inside(x, y) ? inside_colour : 0;
            if (s.get(x, y) != want)
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is "
                                                     << int{s.get(x, y)} << ", expected " << want;
        }
    }
    return ::testing::AssertionSuccess();
}

struct Rect {
    int left, top, right, bottom;
};

std::string describe(const Rect& r) {
    std::ostringstream s;
    s << "(" << r.left << ", " << r.top << ") to (" << r.right << ", " << r.bottom << ")";
    return s.str();
}

// Whether (x, y) lies in the rectangle with corners r, both included, in either order.
bool in_rect(const Rect& r, int x, int y) {
    return x >= std::min(r.left, r.right) && x <= std::max(r.left, r.right) &&
           y >= std::min(r.top, r.bottom) && y <= std::max(r.top, r.bottom);
}

bool on_outline(const Rect& r, int x, int y) {
    if (!in_rect(r, x, y)) return false;
    return x == r.left || x == r.right || y == r.top || y == r.bottom;
}

// --- bars and rectangles -------------------------------------------------------------------

const Rect kCornerCases[] = {
    {10, 20, 30, 40},                    // plain
    {30, 40, 10, 20},                    // corners given the other way round
    {30, 20, 10, 40},                    // right before left
    {10, 40, 30, 20},                    // bottom before top
    {5, 5, 5, 5},                        // a single pixel
    {5, 7, 50, 7},                       // a single row
    {9, 3, 9, 60},                       // a single column
    {0, 0, 639, 479},                    // the whole screen, edge to edge
    {-10, -10, 5, 5},                    // over the top-left corner
    {630, 470, 700, 500},                // over the bottom-right corner
    {-5, 100, 700, 110},                 // across, past both sides
    {100, -50, 110, 1000},               // down, past top and bottom
    {-100000, -100000, 100000, 100000},  // far beyond every edge
    {639, 479, 639, 479},                // the last pixel
};

const Rect kOffScreen[] = {
    {-100, -100, -1, -1}, {640, 0, 700, 10}, {0, 480, 10, 500},
    {-20, 10, -1, 20},    {10, -20, 20, -1}, {700, 500, 640, 480},
};

TEST_F(Graphics, BarFillsItsRectangleWithBothCornersClippedAtTheEdges) {
    for (const Rect& r : kCornerCases) {
        SCOPED_TRACE(describe(r));
        clearviewport();
        setfillstyle(SOLID_FILL, 6);
        bar(r.left, r.top, r.right, r.bottom);
        EXPECT_TRUE(screen_is(
            screen, [&](int x, int y) { return in_rect(r, x, y); }, 6));
    }
}

TEST_F(Graphics, RectangleDrawsTheOutlineThroughBothCorners) {
    for (const Rect& r : kCornerCases) {
        SCOPED_TRACE(describe(r));
        clearviewport();
        setcolor(12);
        rectangle(r.left, r.top, r.right, r.bottom);
        EXPECT_TRUE(screen_is(
            screen, [&](int x, int y) { return on_outline(r, x, y); }, 12));
    }
}

TEST_F(Graphics, ShapesWhollyOffScreenDrawNothing) {
    for (const Rect& r : kOffScreen) {
        SCOPED_TRACE(describe(r));
        bar(r.left, r.top, r.right, r.bottom);
        rectangle(r.left, r.top, r.right, r.bottom);
        line(r.left, r.top, r.right, r.bottom);
        putpixel(r.left, r.top, 15);
        fillellipse(r.left, r.top, 0, 0);
        EXPECT_TRUE(lit_pixels(screen).empty());
        EXPECT_TRUE(screen.dirty().empty());
    }
    fillellipse(-21, 240, 20, 20);
    fillellipse(660, 240, 20, 20);
    fillellipse(320, -21, 20, 20);
    fillellipse(320, 500, 20, 20);
    EXPECT_TRUE(lit_pixels(screen).empty());
}

// --- lines ---------------------------------------------------------------------------------

struct Line {
    int x0, y0, x1, y1;
    const char* what;
};

const Line kLines[] = {
    {10, 10, 100, 37, "shallow, down to the right"},
    {100, 10, 10, 37, "shallow, down to the left"},
    {10, 10, 37, 100, "steep, down to the right"},
    {37, 10, 10, 100, "steep, down to the left"},
    {10, 10, 60, 60, "diagonal"},
    {60, 10, 10, 60, "anti-diagonal"},
    {10, 10, 13, 11, "short, with a tie in the middle"},
    {10, 10, 11, 13, "short and steep, with a tie"},
    {50, 50, 50, 50, "a single point"},
    {5, 200, 600, 200, "horizontal"},
    {300, 5, 300, 470, "vertical"},
    {0, 0, 639, 479, "corner to corner"},
    {-30, -20, 100, 60, "from beyond the top-left corner"},
    {600, 400, 700, 500, "out past the bottom-right corner"},
    {-50, 240, 700, 250, "through both sides"},
    {320, -40, 330, 520, "through top and bottom"},
};

TEST_F(Graphics, LineCoversTheSamePixelsFromEitherEnd) {
    for (const Line& l : kLines) {
        SCOPED_TRACE(l.what);
        clearviewport();
        line(l.x0, l.y0, l.x1, l.y1);
        const PixelList forward = lit_pixels(screen);
        clearviewport();
        line(l.x1, l.y1, l.x0, l.y0);
        EXPECT_EQ(lit_pixels(screen), forward);
        EXPECT_FALSE(forward.empty());
    }
}

TEST_F(Graphics, LineDrawnAgainFromTheOtherEndInTheBackgroundErasesIt) {
    for (const Line& l : kLines) {
        SCOPED_TRACE(l.what);
        setcolor(15);
        line(l.x0, l.y0, l.x1, l.y1);
        setcolor(0);
        line(l.x1, l.y1, l.x0, l.y0);
        EXPECT_TRUE(lit_pixels(screen).empty());
    }
}

// The clock hand turns about the face's centre; each position is erased by drawing it again.
TEST_F(Graphics, ClockHandsEraseCleanlyAtEveryAngle) {
    const int cx = 391, cy = 225;
    setcolor(12);
    setfillstyle(SOLID_FILL, 4);
    fillellipse(cx, cy, 20, 20);
    const std::vector<uint8_t> face = snapshot(screen);
    for (int step = 0; step < 72; ++step) {
        const double a = step * 3.14159265358979 / 36;
        const int hx = cx + static_cast<int>(std::lround(18 * std::sin(a)));
        const int hy = cy - static_cast<int>(std::lround(18 * std::cos(a)));
        setcolor(15);
        line(cx, cy, hx, hy);
        setcolor(4);
        line(hx, hy, cx, cy);
        ASSERT_TRUE(changed_pixels(face, screen).empty()) << "step " << step;
    }
}

// A line wholly on the screen has one pixel per step along its longer axis, both ends
// included, each within one pixel of the one before.
TEST_F(Graphics, LineOnScreenStepsOnePixelAtATimeBetweenItsEnds) {
    for (const Line& l : kLines) {
        if (!Screen::inside(l.x0, l.y0) || !Screen::inside(l.x1, l.y1)) continue;
        SCOPED_TRACE(l.what);
        clearviewport();
        line(l.x0, l.y0, l.x1, l.y1);
        const PixelList px = lit_pixels(screen);
        const int dx = std::abs(l.x1 - l.x0), dy = std::abs(l.y1 - l.y0);
        const bool steep = dy > dx;
        ASSERT_EQ(px.size(), static_cast<size_t>(std::max(dx, dy) + 1));
        EXPECT_EQ(screen.get(l.x0, l.y0), 15);
        EXPECT_EQ(screen.get(l.x1, l.y1), 15);
        // Along the major axis: exactly one pixel per coordinate, the minor one moving by 0 or 1.
        std::vector<int> minor_at(static_cast<size_t>(std::max(dx, dy) + 1), -1);
        const int major0 = steep ? std::min(l.y0, l.y1) : std::min(l.x0, l.x1);
        for (const Pixel& p : px) {
            const int major = (steep ? p.second : p.first) - major0;
            ASSERT_GE(major, 0);
            ASSERT_EQ(minor_at[static_cast<size_t>(major)], -1) << "two pixels in one step";
            minor_at[static_cast<size_t>(major)] = steep ? p.first : p.second;
        }
        for (size_t i = 1; i < minor_at.size(); ++i)
            EXPECT_LE(std::abs(minor_at[i] - minor_at[i - 1]), 1) << "gap at step " << i;
    }
}

// Clipping must not move a line: its pixels on the screen are those of the same line drawn
// wholly on the screen and shifted back.
TEST_F(Graphics, ClippedLineKeepsThePixelsOfTheWholeLine) {
    const Line cases[] = {
        {-50, 10, 60, 47, "left edge"},     {600, 30, 700, 90, "right edge"},
        {30, -40, 80, 100, "top edge"},     {200, 450, 230, 530, "bottom edge"},
        {-20, -30, 40, 25, "top-left"},     {610, 470, 660, 500, "bottom-right"},
        {-60, 500, 30, 440, "bottom-left"}, {700, -10, 600, 60, "top-right, leftward"},
    };
    for (const Line& l : cases) {
        SCOPED_TRACE(l.what);
        // A shift that brings the whole line onto the screen.
        const int sx = 320 - (l.x0 + l.x1) / 2, sy = 240 - (l.y0 + l.y1) / 2;
        clearviewport();
        line(l.x0 + sx, l.y0 + sy, l.x1 + sx, l.y1 + sy);
        const PixelList whole = shifted(lit_pixels(screen), -sx, -sy);
        clearviewport();
        line(l.x0, l.y0, l.x1, l.y1);
        EXPECT_EQ(lit_pixels(screen), on_screen(whole));
    }
}

TEST_F(Graphics, LinesWithFarEndsAreClippedAlongTheirCourse) {
    line(-32768, -32768, 32767, 32767);
    PixelList diagonal;
    for (int i = 0; i < Screen::kHeight; ++i) diagonal.emplace_back(i, i);
    EXPECT_EQ(lit_pixels(screen), diagonal);

    clearviewport();
    line(-1000, 240, 2000, 240);
    EXPECT_TRUE(screen_is(
        screen, [](int, int y) { return y == 240; }, 15));
}

// The pixels of a line as the plain walk gives them, every step taken, kept where on screen.
PixelList walked_line(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    if (y0 > y1 || (y0 == y1 && x0 > x1)) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const int64_t dx = std::abs(x1 - x0), dy = y1 - y0, sx = x0 < x1 ? 1 : -1;
    PixelList pixels;
    const auto keep = [&](int64_t x, int64_t y) {
        if (x >= 0 && y >= 0 && x < Screen::kWidth && y < Screen::kHeight)
            pixels.emplace_back(static_cast<int>(x), static_cast<int>(y));
    };
    const int64_t major = std::max(dx, dy), minor = std::min(dx, dy);
    int64_t err = major / 2, x = x0, y = y0;
    for (int64_t i = 0; i <= major; ++i) {
        keep(x, y);
        err -= minor;
        const bool step = err < 0;
        if (step) err += major;
        if (dx >= dy) {
            x += sx;
            y += step;
        } else {
            y += 1;
            x += step ? sx : 0;
        }
    }
    std::sort(pixels.begin(), pixels.end());
    return pixels;
}

// A chart point can lie millions of rows above the screen: the line is walked only where it is
// on the screen, and its pixels are those of the whole walk.
TEST_F(Graphics, LinesFromFarOffTheScreenKeepTheirPixels) {
    const struct {
        int x0, y0, x1, y1;
    } cases[] = {
        {200, 300, 201, -2000000},   {5, 479, 6, -3000001},
        {100, 100, -5000000, 101},   {-7000001, 50, 900, 470},
        {639, -1234567, 0, 7654321}, {320, 5000000, 321, 200},
        {-1, -1, 640, 480},          {0, 479, 639, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1);
        clearviewport();
        line(c.x0, c.y0, c.x1, c.y1);
        PixelList drawn = lit_pixels(screen);
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn, walked_line(c.x0, c.y0, c.x1, c.y1));
    }
}

// --- ellipses ------------------------------------------------------------------------------

// The clock face: a red disc of radius 20 with a light-red rim one pixel wide.
TEST_F(Graphics, ClockFaceIsARedDiscWithALightRedRim) {
    const int cx = 391, cy = 225;
    setcolor(12);
    setfillstyle(SOLID_FILL, 4);
    fillellipse(cx, cy, 20, 20);

    EXPECT_EQ(bounding_box(lit_pixels(screen)), (Box{cx - 20, cy - 20, cx + 20, cy + 20}));
    for (const Pixel& p :
         {Pixel{cx - 20, cy}, Pixel{cx + 20, cy}, Pixel{cx, cy - 20}, Pixel{cx, cy + 20}})
        EXPECT_EQ(screen.get(p.first, p.second), 12);
    EXPECT_EQ(screen.get(cx, cy), 4);

    for (int dy = -22; dy <= 22; ++dy) {
        for (int dx = -22; dx <= 22; ++dx) {
            const int c = screen.get(cx + dx, cy + dy);
            const double r = std::sqrt(dx * dx + dy * dy);
            // Round: the disc holds every point well inside the circle and none well outside.
            if (r < 19.5) {
                EXPECT_NE(c, 0) << dx << ", " << dy;
            }
            if (r > 20.5) {
                EXPECT_EQ(c, 0) << dx << ", " << dy;
            }
            // Symmetric under both mirrors and the swap of the axes.
            EXPECT_EQ(c, screen.get(cx - dx, cy + dy));
            EXPECT_EQ(c, screen.get(cx + dx, cy - dy));
            EXPECT_EQ(c, screen.get(cx + dy, cy + dx));
            // One pixel of rim: a rim pixel touches the outside, a fill pixel never does.
            const bool touches_outside =
                screen.get(cx + dx - 1, cy + dy) == 0 || screen.get(cx + dx + 1, cy + dy) == 0 ||
                screen.get(cx + dx, cy + dy - 1) == 0 || screen.get(cx + dx, cy + dy + 1) == 0;
            if (c == 12) {
                EXPECT_TRUE(touches_outside) << dx << ", " << dy;
            }
            if (c == 4) {
                EXPECT_FALSE(touches_outside) << dx << ", " << dy;
            }
            EXPECT_TRUE(c == 0 || c == 4 || c == 12);
        }
    }
}

TEST_F(Graphics, EllipseTakesItsRadiiAcrossAndDownAndItsColoursFromTheState) {
    setcolor(14);
    setfillstyle(SOLID_FILL, 1);
    fillellipse(200, 100, 30, 10);
    EXPECT_EQ(bounding_box(lit_pixels(screen)), (Box{170, 90, 230, 110}));
    EXPECT_EQ(screen.get(200, 100), 1);
    EXPECT_EQ(screen.get(170, 100), 14);
    EXPECT_EQ(screen.get(200, 90), 14);
    for (int dy = -10; dy <= 10; ++dy)
        for (int dx = -30; dx <= 30; ++dx) {
            EXPECT_EQ(screen.get(200 + dx, 100 + dy), screen.get(200 - dx, 100 + dy));
            EXPECT_EQ(screen.get(200 + dx, 100 + dy), screen.get(200 + dx, 100 - dy));
        }
}

TEST_F(Graphics, EllipseOfRadiusZeroIsOnePixelOfRim) {
    setcolor(12);
    setfillstyle(SOLID_FILL, 4);
    fillellipse(50, 60, 0, 0);
    EXPECT_EQ(lit_pixels(screen), (PixelList{{50, 60}}));
    EXPECT_EQ(screen.get(50, 60), 12);
}

TEST_F(Graphics, ClippedEllipseKeepsThePixelsOfTheWholeEllipse) {
    const Pixel centres[] = {{5, 240}, {630, 240}, {320, 3}, {320, 470}, {0, 0}, {639, 479}};
    setcolor(12);
    setfillstyle(SOLID_FILL, 4);
    for (const Pixel& c : centres) {
        SCOPED_TRACE(std::to_string(c.first) + ", " + std::to_string(c.second));
        const int sx = 320 - c.first, sy = 240 - c.second;
        clearviewport();
        fillellipse(c.first + sx, c.second + sy, 20, 20);
        const std::vector<uint8_t> whole = snapshot(screen);
        clearviewport();
        fillellipse(c.first, c.second, 20, 20);
        for (int y = 0; y < Screen::kHeight; ++y)
            for (int x = 0; x < Screen::kWidth; ++x) {
                const int wx = x + sx, wy = y + sy;
                const int want = Screen::inside(wx, wy)
                                     ? whole[static_cast<size_t>(wy * Screen::kWidth + wx)]
                                     : 0;
                ASSERT_EQ(screen.get(x, y), want) << x << ", " << y;
            }
    }
}

TEST_F(Graphics, EllipseFarLargerThanTheScreenFillsIt) {
    setcolor(12);
    setfillstyle(SOLID_FILL, 4);
    fillellipse(320, 240, 1000000, 1000000);
    EXPECT_TRUE(screen_is(
        screen, [](int, int) { return true; }, 4));
}

// --- pixels, colours, clearing -------------------------------------------------------------

TEST_F(Graphics, PutpixelAndGetpixelOnEveryEdgeAndBeyond) {
    const Pixel on[] = {{0, 0},   {639, 0}, {0, 479},   {639, 479},
                        {320, 0}, {0, 240}, {639, 240}, {320, 479}};
    int colour = 1;
    for (const Pixel& p : on) {
        putpixel(p.first, p.second, colour);
        EXPECT_EQ(getpixel(p.first, p.second), colour);
        ++colour;
    }
    EXPECT_EQ(lit_pixels(screen).size(), std::size(on));

    const std::vector<uint8_t> before = snapshot(screen);
    screen.take_dirty();
    const Pixel off[] = {{-1, 0},    {640, 0},      {0, -1},      {0, 480},      {-1, -1},
                         {640, 480}, {-32768, 100}, {32767, 100}, {100, -32768}, {100, 32767}};
    for (const Pixel& p : off) {
        putpixel(p.first, p.second, 15);
        EXPECT_EQ(getpixel(p.first, p.second), 0);
    }
    EXPECT_TRUE(changed_pixels(before, screen).empty());
    EXPECT_TRUE(screen.dirty().empty());
}

TEST_F(Graphics, BarTakesTheFillColourAndLinesTheDrawingColour) {
    for (int c = 0; c < 16; ++c) {
        setfillstyle(SOLID_FILL, c);
        setcolor(15 - c);
        bar(10 * c, 10, 10 * c + 9, 19);
        line(10 * c, 30, 10 * c + 9, 30);
    }
    for (int c = 0; c < 16; ++c) {
        EXPECT_EQ(getpixel(10 * c + 5, 15), c);
        EXPECT_EQ(getpixel(10 * c + 5, 30), 15 - c);
    }
    EXPECT_EQ(getcolor(), 0);
}

TEST_F(Graphics, ClearviewportBlanksTheScreenAndKeepsTheDrawingState) {
    setcolor(11);
    setfillstyle(SOLID_FILL, 5);
    bar(0, 0, 639, 479);
    line(0, 0, 639, 479);
    clearviewport();
    EXPECT_TRUE(lit_pixels(screen).empty());
    EXPECT_EQ(getcolor(), 11);
    bar(1, 1, 1, 1);
    EXPECT_EQ(getpixel(1, 1), 5);
}

TEST_F(Graphics, InitgraphClearsAndResetsTheState) {
    setcolor(3);
    setfillstyle(SOLID_FILL, 2);
    bar(0, 0, 10, 10);
    initgraph(screen);
    EXPECT_TRUE(lit_pixels(screen).empty());
    EXPECT_EQ(getcolor(), 15);
    bar(0, 0, 0, 0);
    EXPECT_EQ(getpixel(0, 0), 15);
}

TEST_F(Graphics, NothingIsDrawnOutsideGraphicsMode) {
    restorecrtmode();
    putpixel(1, 1, 15);
    bar(0, 0, 639, 479);
    line(0, 0, 639, 479);
    fillellipse(320, 240, 20, 20);
    outtextxy(10, 10, "Ay");
    EXPECT_EQ(getpixel(1, 1), 0);
    EXPECT_TRUE(lit_pixels(screen).empty());
    initgraph(screen);
}

// --- the changed rectangle -----------------------------------------------------------------

struct Change {
    const char* what;
    std::function<void()> draw;
};

// The record of what changed is exactly the bounding box of the pixels that changed, whatever
// drew them; drawing the same again changes nothing and records nothing.
TEST_F(Graphics, ChangedRectangleCoversExactlyTheChangedPixels) {
    const Change changes[] = {
        {"one pixel", [] { putpixel(300, 300, 9); }},
        {"a pixel beyond the edge", [] { putpixel(-1, 5, 9); }},
        {"a bar partly over one of its own colour",
         [] {
             setfillstyle(SOLID_FILL, 4);
             bar(120, 150, 250, 180);
         }},
        {"a bar wholly over one of its own colour",
         [] {
             setfillstyle(SOLID_FILL, 4);
             bar(110, 110, 190, 190);
         }},
        {"a line", [] { line(10, 400, 90, 350); }},
        {"a rectangle", [] { rectangle(50, 60, 70, 80); }},
        {"the clock face",
         [] {
             setcolor(12);
             fillellipse(391, 225, 20, 20);
         }},
        {"text", [] { outtextxy(400, 20, "Rahat:1234"); }},
        {"clearing", [] { clearviewport(); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        clearviewport();
        setfillstyle(SOLID_FILL, 4);
        bar(100, 100, 200, 200);
        setcolor(15);
        screen.take_dirty();

        const std::vector<uint8_t> before = snapshot(screen);
        c.draw();
        EXPECT_EQ(dirty_box(screen), bounding_box(changed_pixels(before, screen)));

        screen.take_dirty();
        c.draw();
        EXPECT_TRUE(screen.dirty().empty()) << "a redraw of the same recorded a change";
    }
}

TEST_F(Graphics, ChangedRectangleGathersUntilItIsTaken) {
    putpixel(10, 20, 15);
    putpixel(30, 5, 15);
    line(100, 200, 110, 200);
    EXPECT_EQ(dirty_box(screen), (Box{10, 5, 110, 200}));
    const DirtyRect taken = screen.take_dirty().bounds();
    EXPECT_EQ(taken.left, 10);
    EXPECT_EQ(taken.bottom, 200);
    EXPECT_TRUE(screen.dirty().empty());
}

}  // namespace
