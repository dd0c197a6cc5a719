// The window's scaling arithmetic: the starting scale for a desktop, and where the picture goes
// in a window or on a fullscreen desktop.
#include "platform/scaling.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Scaling, DefaultScaleIsTheLargestWholeScaleThatFitsWithItsFrame) {
    struct Case {
        int usable_w, usable_h, scale;
    };
    const std::vector<Case> cases = {
        {1920, 1050, 2},                 // a full-HD desktop under a panel
        {1366, 738, 1},                  // a small laptop: 960 lines do not fit
        {2560, 1410, 2},                 // 1440 lines plus the frame are more than 1410
        {3840, 2130, 4},                 // 4K: width and height both allow 4
        {1296, 1008, 2},                 // exactly 2 with the frame: 1280 + 16, 960 + 48
        {1295, 1008, 1},                 // one column short
        {1296, 1007, 1},                 // one row short
        {800, 600, 1},   {640, 480, 1},  // not even 1 fits with the frame: still 1
        {0, 0, 1},       {-5, -5, 1},    // unknown desktop
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.usable_w << "x" << c.usable_h);
        EXPECT_EQ(default_window_scale(c.usable_w, c.usable_h), c.scale);
    }
}

TEST(Scaling, AScaleAskedForIsHeldToTheDisplaysWholeBounds) {
    struct Case {
        int scale, display_w, display_h, held;
    };
    const std::vector<Case> cases = {
        {2, 1280, 1024, 2},   // fits exactly in width, no room left for a frame
        {3, 1280, 1024, 2},   // 1920 x 1440 does not
        {20, 1920, 1080, 2},  // 12800 x 9600: the case that took a gigabyte
        {64, 3840, 2160, 4}, {4, 3840, 2160, 4},
        {5, 3840, 2160, 4},                       // 2400 lines are more than 2160
        {3, 1920, 1440, 3},  {2, 1279, 1440, 1},  // a column short of 2
        {2, 800, 600, 1},                         // not even 1 fits: still 1
        {1, 320, 200, 1},    {7, 0, 0, 7},        // an unknown display holds nothing back
        {7, -1, 1080, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " on " << c.display_w << "x" << c.display_h);
        EXPECT_EQ(scale_within(c.scale, c.display_w, c.display_h), c.held);
    }
}

TEST(Scaling, PictureIsWholeScaledAndCentredWithBlackBars) {
    struct Case {
        int out_w, out_h;
        PictureRect picture;
    };
    const std::vector<Case> cases = {
        {640, 480, {0, 0, 640, 480}},
        {1280, 960, {0, 0, 1280, 960}},
        {1279, 960, {319, 240, 640, 480}},   // a pixel short of 2: back to 1, centred
        {1920, 1080, {320, 60, 1280, 960}},  // bars on all sides
        {2560, 1440, {320, 0, 1920, 1440}},  // 3 fills the height
        {3840, 2160, {640, 120, 2560, 1920}},
        {1000, 2000, {180, 760, 640, 480}},  // a tall window: bars above and below
        {641, 481, {0, 0, 640, 480}},        // an odd pixel left over goes right and down
        {320, 240, {0, 0, 320, 240}},        // smaller than the screen: shrunk, 4:3 kept
        {500, 100, {183, 0, 133, 100}},
        {100, 500, {0, 212, 100, 75}},
        {0, 480, {}},
        {640, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.out_w << "x" << c.out_h);
        const PictureRect r = fit_picture(c.out_w, c.out_h);
        EXPECT_EQ(r, c.picture) << r.x << "," << r.y << " " << r.w << "x" << r.h;
    }
}

}  // namespace
