// The filled ellipse of the clock face: its radii, its rim and fill colours, and its pixels kept
// when clipped, however large.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "graphics_fixture.h"

namespace {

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

}  // namespace
