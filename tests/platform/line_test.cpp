// Lines: the same pixels from either end, one pixel a step, clipped without moving, and walked
// only where they are on the screen however far off their ends lie; the clock hands erase cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "graphics_fixture.h"

namespace {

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

}  // namespace
