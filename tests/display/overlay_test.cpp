// A sign laid over the picture: its own colours cover it, its colour 0 lets the picture through
// stippled with black (or as it is, undimmed), only inside the rectangle asked for, and the
// result records just what changed.
#include "display/overlay.h"

#include <gtest/gtest.h>

namespace {

// A picture of every colour in stripes, and a sign of one box.
struct Fixture {
    Screen picture, sign, out;
    Fixture() {
        for (int y = 0; y < Screen::kHeight; ++y)
            for (int x = 0; x < Screen::kWidth; ++x) picture.put(x, y, 1 + (x / 8 + y) % 15);
        sign.fill_rect(100, 100, 199, 149, 14);
        sign.put(150, 120, 0);  // a hole in the box shows the picture too
        out.take_dirty();
    }
};

TEST(Overlay, TheSignCoversThePictureAndTheRestShowsThroughDimmed) {
    for (const bool dim : {true, false}) {
        SCOPED_TRACE(dim ? "dimmed" : "undimmed");
        Fixture f;
        lay_over(f.picture, f.sign, dim, {0, 0, Screen::kWidth - 1, Screen::kHeight - 1}, f.out);
        int wrong = 0, black = 0;
        for (int y = 0; y < Screen::kHeight; ++y) {
            for (int x = 0; x < Screen::kWidth; ++x) {
                const bool covered =
                    x >= 100 && x <= 199 && y >= 100 && y <= 149 && !(x == 150 && y == 120);
                const uint8_t want = covered                   ? 14
                                     : dim && dimmed_out(x, y) ? 0
                                                               : f.picture.get(x, y);
                wrong += f.out.get(x, y) != want;
                black += f.out.get(x, y) == 0;
            }
        }
        EXPECT_EQ(wrong, 0);
        // Dimmed, half the see-through pixels are black; the picture itself has none.
        EXPECT_EQ(black, dim ? (Screen::kWidth * Screen::kHeight - 100 * 50 + 1) / 2 : 0);
    }
}

TEST(Overlay, OnlyTheRectangleAskedForIsWrittenAndRecorded) {
    Fixture f;
    lay_over(f.picture, f.sign, true, {90, 95, 120, 130}, f.out);
    EXPECT_EQ(f.out.get(89, 100), 0);  // outside: as it was
    EXPECT_EQ(f.out.get(121, 100), 0);
    EXPECT_EQ(f.out.get(110, 110), 14);
    EXPECT_EQ(f.out.get(90, 96), f.picture.get(90, 96));  // (90 + 96) is even: shown
    const DirtyRect changed = f.out.dirty().bounds();
    EXPECT_GE(changed.left, 90);
    EXPECT_LE(changed.right, 120);
    EXPECT_GE(changed.top, 95);
    EXPECT_LE(changed.bottom, 130);
    // Laid over again, nothing changes; a rectangle reaching off the screen is clipped.
    f.out.take_dirty();
    lay_over(f.picture, f.sign, true, {90, 95, 120, 130}, f.out);
    EXPECT_TRUE(f.out.dirty().empty());
    lay_over(f.picture, f.sign, true, {-50, -50, 2000, 2000}, f.out);
    EXPECT_EQ(f.out.get(639, 479), f.picture.get(639, 479));  // 639 + 479 is even
    EXPECT_EQ(f.out.get(0, 1), 0);
}

}  // namespace
