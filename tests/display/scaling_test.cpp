// The window's scaling arithmetic: the starting scale for a desktop, where the picture goes in a
// window or on a fullscreen desktop, and the painting of changed rectangles, scaled, into it.
#include "display/scaling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/screen.h"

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

TEST(Scaling, AScaleAskedForIsHeldToTheDefaultsChoiceForTheUsableArea) {
    struct Case {
        int scale, usable_w, usable_h, held;
    };
    const std::vector<Case> cases = {
        {3, 2560, 1440, 2},   // 1920 x 1440 fits the display but not under its title bar
        {2, 1296, 1008, 2},   // exactly 2 with the frame
        {2, 1280, 1024, 1},   // 1280 columns leave no room for the frame's borders
        {2, 1296, 1007, 1},   // a row short
        {20, 1920, 1080, 2},  // 12800 x 9600: the case that took a gigabyte
        {20, 1920, 1050, 2}, {64, 3840, 2160, 4},
        {4, 3840, 2160, 4},  {5, 3840, 2160, 4},  // 2400 lines are more than 2160
        {1, 3840, 2160, 1},                       // a smaller scale is kept
        {2, 800, 600, 1},                         // not even 1 fits: still 1
        {1, 320, 200, 1},    {7, 0, 0, 7},        // an unknown desktop holds nothing back
        {7, -1, 1080, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " on " << c.usable_w << "x" << c.usable_h);
        EXPECT_EQ(scale_within(c.scale, c.usable_w, c.usable_h), c.held);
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

// The picture rule, for every space a window or a page meets: whole pixels when the whole-pixel
// picture fills at least 3/4 of the limiting side, else sharp fill; and where each mode puts it.
TEST(Scaling, ThePictureRuleChoosesWholePixelsOnlyWhenTheyFillThreeQuartersOfTheLimitingSide) {
    constexpr PictureMode kWhole = PictureMode::whole_pixels;
    constexpr PictureMode kSharp = PictureMode::sharp_fill;
    struct Case {
        int w, h;
        PictureMode chosen;
        int scale;
        PictureRect whole, sharp;  // the picture in either mode
    };
    const std::vector<Case> cases = {
        {1280, 960, kWhole, 2, {0, 0, 1280, 960}, {0, 0, 1280, 960}},
        // full HD: 960 of 1080 lines
        {1920, 1080, kWhole, 2, {320, 60, 1280, 960}, {240, 0, 1440, 1080}},
        // a laptop at 1.25 device pixels a CSS pixel: 480 of 912 lines
        {1920, 912, kSharp, 1, {640, 216, 640, 480}, {352, 0, 1216, 912}},
        // a phone upright: 640 of its 1170 columns
        {1170, 2532, kSharp, 1, {265, 1026, 640, 480}, {0, 827, 1170, 877}},
        // the limiting height at exactly 3/4, and a line more
        {3000, 1280, kWhole, 2, {860, 160, 1280, 960}, {647, 0, 1706, 1280}},
        {3000, 1281, kSharp, 2, {860, 160, 1280, 960}, {646, 0, 1708, 1281}},
        // the limiting width at 3/4 (1280 of 1706.7), and a column more
        {1706, 3000, kWhole, 2, {213, 1020, 1280, 960}, {0, 860, 1706, 1279}},
        {1707, 3000, kSharp, 2, {213, 1020, 1280, 960}, {0, 860, 1707, 1280}},
        // smaller than the screen: no whole pixels at all, so sharp fill shrinks it from scale 1
        {639, 479, kSharp, 1, {0, 0, 638, 479}, {0, 0, 638, 479}},
        {0, 480, kSharp, 1, {}, {}},
        {640, -1, kSharp, 1, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_EQ(chosen_picture_mode(c.w, c.h), c.chosen);
        const PictureFit whole = fit_picture_in(c.w, c.h, kWhole);
        const PictureFit sharp = fit_picture_in(c.w, c.h, kSharp);
        EXPECT_EQ(whole.picture, c.whole) << whole.picture.x << "," << whole.picture.y << " "
                                          << whole.picture.w << "x" << whole.picture.h;
        EXPECT_EQ(sharp.picture, c.sharp) << sharp.picture.x << "," << sharp.picture.y << " "
                                          << sharp.picture.w << "x" << sharp.picture.h;
        EXPECT_EQ(sharp.scale, c.scale);
        EXPECT_EQ(sharp.mode, kSharp);
        // Whole pixels are whole pixels, or, where not even one fits, sharp fill.
        const bool fits = c.w >= 640 && c.h >= 480;
        EXPECT_EQ(whole.mode, fits ? kWhole : kSharp);
        if (fits) {
            EXPECT_EQ(whole.picture.w, 640 * whole.scale);
        }
    }
}

// --- painting changed rectangles -------------------------------------------------------------

constexpr uint32_t kUntouched = 0xDEADBEEF;

// An output of w x h 32-bit pixels, rows padded as a window surface's may be.
struct Output {
    int w, h, pitch_pixels;
    std::vector<uint32_t> pixels;
    Output(int width, int height)
        : w(width),
          h(height),
          pitch_pixels(width + 3),
          pixels(static_cast<size_t>(pitch_pixels) * static_cast<size_t>(height), kUntouched) {}
    uint32_t at(int x, int y) const {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(pitch_pixels) +
                      static_cast<size_t>(x)];
    }
    int pitch() const { return pitch_pixels * static_cast<int>(sizeof(uint32_t)); }
};

// Each colour index shows as a value of its own, so that a wrong pixel cannot pass.
OutputColours test_colours() {
    OutputColours c{};
    for (size_t i = 0; i < c.size(); ++i) c[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x111111);
    return c;
}

// A screen in which neighbouring pixels differ, so that a shift by one shows.
void fill_pattern(Screen& screen) {
    for (int y = 0; y < Screen::kHeight; ++y)
        for (int x = 0; x < Screen::kWidth; ++x)
            screen.put(x, y, static_cast<uint8_t>((x * 7 + y * 3 + x / 5) % 16));
}

// Every output pixel inside `area` shows screen pixel (X * 640 / w, Y * 480 / h) of the picture,
// and every pixel outside it is untouched.
::testing::AssertionResult painted_exactly(const Output& out, const Screen& screen,
                                           const PictureRect& picture, const PictureRect& area) {
    const OutputColours colours = test_colours();
    for (int y = 0; y < out.h; ++y) {
        for (int x = 0; x < out.w; ++x) {
            const bool inside =
                x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
            uint32_t want = kUntouched;
            if (inside) {
                const int sx = (x - picture.x) * Screen::kWidth / picture.w;
                const int sy = (y - picture.y) * Screen::kHeight / picture.h;
                want = colours[screen.get(sx, sy)];
            }
            if (out.at(x, y) != want)
                return ::testing::AssertionFailure()
                       << "output (" << x << ", " << y << ") is " << std::hex << out.at(x, y)
                       << ", expected " << want;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(Scaling, ScaledRectCoversTheOutputPixelsOfItsScreenPixels) {
    struct Case {
        const char* what;
        DirtyRect r;
        PictureRect picture, area;
    };
    const std::vector<Case> cases = {
        {"scale 1", {10, 20, 29, 24}, {0, 0, 640, 480}, {10, 20, 20, 5}},
        {"scale 2, centred", {10, 20, 29, 24}, {320, 60, 1280, 960}, {340, 100, 40, 10}},
        {"one pixel at scale 3", {639, 479, 639, 479}, {0, 0, 1920, 1440}, {1917, 1437, 3, 3}},
        {"the whole screen", {0, 0, 639, 479}, {320, 60, 1280, 960}, {320, 60, 1280, 960}},
        {"clipped to the screen", {-5, -5, 700, 2}, {0, 0, 1280, 960}, {0, 0, 1280, 6}},
        {"shrunk to half", {2, 2, 5, 5}, {0, 0, 320, 240}, {1, 1, 2, 2}},
        {"shrunk: an odd pixel shows nowhere", {1, 1, 1, 1}, {0, 0, 320, 240}, {}},
        {"off the screen", {700, 10, 710, 20}, {0, 0, 640, 480}, {}},
        {"an empty picture", {0, 0, 9, 9}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PictureRect a = scaled_rect(c.r, c.picture);
        EXPECT_EQ(a, c.area) << a.x << "," << a.y << " " << a.w << "x" << a.h;
    }
}

TEST(Scaling, PaintingTheWholeScreenFillsThePictureAndNothingElse) {
    Screen screen;
    fill_pattern(screen);
    struct Case {
        int out_w, out_h;
    };
    // Whole scales with bars, scale 1, and a shrunk picture.
    for (const Case& c : std::vector<Case>{{1920, 1080}, {640, 480}, {1300, 1000}, {500, 400}}) {
        SCOPED_TRACE(testing::Message() << c.out_w << "x" << c.out_h);
        Output out(c.out_w, c.out_h);
        const PictureRect picture = fit_picture(c.out_w, c.out_h);
        const PictureRect painted = paint_scaled(screen, {0, 0, 639, 479}, picture, test_colours(),
                                                 out.pixels.data(), out.pitch());
        EXPECT_EQ(painted, picture);
        EXPECT_TRUE(painted_exactly(out, screen, picture, picture));
    }
}

TEST(Scaling, PaintingAChangedRectangleTouchesOnlyItsOwnOutputPixels) {
    Screen screen;
    fill_pattern(screen);
    const DirtyRect rects[] = {{0, 0, 0, 0},         {639, 479, 639, 479}, {100, 37, 163, 52},
                               {391, 225, 404, 238}, {1, 0, 638, 0},       {-3, 470, 12, 600}};
    for (const int scale : {1, 2, 3, 5}) {
        const PictureRect picture{7, 5, Screen::kWidth * scale, Screen::kHeight * scale};
        for (const DirtyRect& r : rects) {
            if (scale == 5 && r.left != 100) continue;  // the largest output: one rectangle
            SCOPED_TRACE(testing::Message() << "scale " << scale << ", rect " << r.left << ","
                                            << r.top << " " << r.right << "," << r.bottom);
            Output out(picture.w + 14, picture.h + 10);
            const PictureRect painted =
                paint_scaled(screen, r, picture, test_colours(), out.pixels.data(), out.pitch());
            EXPECT_EQ(painted, scaled_rect(r, picture));
            EXPECT_TRUE(painted_exactly(out, screen, picture, painted));
        }
    }
}

}  // namespace

// --- sharp fill -------------------------------------------------------------------------------

namespace {

// Sharp fill worked out here in floating point from its two steps: the screen in whole pixels by
// the fit's scale, then bilinear (pixel centres, edges held) to the picture's size.
double sharp_fill_reference(const Screen& screen, const PictureFit& fit, int x, int y, int shift) {
    const OutputColours colours = test_colours();
    const int k = fit.scale;
    const auto tap = [k](int i, int size, int screen_size, int& i0, int& i1, double& f) {
        const int from = screen_size * k;
        const double u = std::max(0.0, (i + 0.5) * from / size - 0.5);
        i0 = std::min(static_cast<int>(u), from - 1);
        i1 = std::min(i0 + 1, from - 1);
        f = u - i0;
    };
    int x0, x1, y0, y1;
    double fx, fy;
    tap(x - fit.picture.x, fit.picture.w, Screen::kWidth, x0, x1, fx);
    tap(y - fit.picture.y, fit.picture.h, Screen::kHeight, y0, y1, fy);
    const auto at = [&](int sx, int sy) {
        return static_cast<double>((colours[screen.get(sx / k, sy / k)] >> shift) & 0xFF);
    };
    const double top = at(x0, y0) * (1 - fx) + at(x1, y0) * fx;
    const double bottom = at(x0, y1) * (1 - fx) + at(x1, y1) * fx;
    return top * (1 - fy) + bottom * fy;
}

}  // namespace

// (Every seventh row, all columns: each kind of row tap is met, in a fraction of the time.)
TEST(Scaling, SharpFillIsWholePixelsThenBilinearWithinHalfALevel) {
    Screen screen;
    fill_pattern(screen);
    // A laptop's stage, a tall stage at scale 2, a phone upright, and smaller than the screen.
    for (const auto& [w, h] : {std::pair{1920, 912}, {1400, 1100}, {1170, 2532}, {500, 400}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        const PictureFit fit = fit_picture_in(w, h, PictureMode::sharp_fill);
        const SharpFillTaps taps = sharp_fill_taps(fit);
        Output out(w, h);
        const PictureRect painted =
            paint_sharp_fill(screen, DirtyRect{0, 0, 639, 479}, fit, taps, test_colours(),
                             out.pixels.data(), out.pitch());
        EXPECT_EQ(painted, fit.picture);
        double worst = 0;
        for (int y = 0; y < h; y += 7) {
            for (int x = 0; x < w; ++x) {
                const bool inside = x >= fit.picture.x && x < fit.picture.x + fit.picture.w &&
                                    y >= fit.picture.y && y < fit.picture.y + fit.picture.h;
                if (!inside) {
                    ASSERT_EQ(out.at(x, y), kUntouched) << x << "," << y;
                    continue;
                }
                for (int shift = 0; shift < 32; shift += 8) {
                    const double want = sharp_fill_reference(screen, fit, x, y, shift);
                    worst = std::max(worst, std::abs(((out.at(x, y) >> shift) & 0xFF) - want));
                }
            }
        }
        // Half a level of rounding, and the weights' 1/65536 steps.
        EXPECT_LE(worst, 0.51);
    }
}

TEST(Scaling, SharpFillOfAChangedRectangleRepaintsEveryPixelThatReadsIt) {
    const PictureFit fit = fit_picture_in(1920, 912, PictureMode::sharp_fill);
    const SharpFillTaps taps = sharp_fill_taps(fit);
    const OutputColours colours = test_colours();
    for (const DirtyRect& r : {DirtyRect{0, 0, 0, 0}, DirtyRect{100, 50, 163, 60},
                               DirtyRect{639, 479, 639, 479}, DirtyRect{300, 0, 300, 479}}) {
        SCOPED_TRACE(testing::Message()
                     << r.left << "," << r.top << " " << r.right << "," << r.bottom);
        Screen before, after;
        fill_pattern(before);
        fill_pattern(after);
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x)
                after.put(x, y, static_cast<uint8_t>((after.get(x, y) + 5) % 16));
        Output changed(1920, 912), whole(1920, 912);
        paint_sharp_fill(before, DirtyRect{0, 0, 639, 479}, fit, taps, colours,
                         changed.pixels.data(), changed.pitch());
        const PictureRect area =
            paint_sharp_fill(after, r, fit, taps, colours, changed.pixels.data(), changed.pitch());
        paint_sharp_fill(after, DirtyRect{0, 0, 639, 479}, fit, taps, colours, whole.pixels.data(),
                         whole.pitch());
        EXPECT_EQ(changed.pixels, whole.pixels);
        // No more than the pixels that read the rectangle, and a few on each side.
        EXPECT_LE(area.w, (r.right - r.left + 1) * fit.picture.w / 640 + 3);
        EXPECT_LE(area.h, (r.bottom - r.top + 1) * fit.picture.h / 480 + 3);
    }
}
