// The price chart: where a point lands at the edges of the scale, the segments of a year, the
// squeeze's pixel rule, the frame at a year start, and a long run past the largest scale.
#include "screen/chart.h"

#include <climits>

#include "main_screen_fixture.h"
#include "platform/crt.h"
#include "screen/text.h"

namespace {

class ChartTest : public MainScreenTest {
  protected:
    int height() const { return kChartBottom - g.chart_top; }
};

TEST_F(ChartTest, PointsAtTheEdgesOfTheScale) {
    struct Case {
        const char* what;
        int32_t price;  // in units of the start scale 50 and the height H
        bool halves;
        int32_t y;
    };
    const int h = height();
    const Case cases[] = {
        {"below the scale", 49, false, kChartBottom},
        {"one unit of the scale", 50, false, kChartBottom - 1},
        {"q = H: the top edge", 50 * h, false, g.chart_top},
        {"just below H + 1", 50 * (h + 1) - 1, false, g.chart_top},
        {"q = H + 1: halves first", 50 * (h + 1), true, kChartBottom - 50 * (h + 1) / 100},
        {"three times the reach: halves once, lands above the box", 150 * (h + 1), true,
         kChartBottom - 150 * (h + 1) / 100},
    };
    for (const Case& c : cases) {
        SetUp();
        draw_chart_frame(g, ChartFrame::clear);
        g.company_price[3] = c.price;
        g.chart_last_y[0] = 300;  // shows whether the stored points were squeezed
        int16_t scale = 50;
        plot_chart_point(g, 3, 0, scale);
        EXPECT_EQ(scale, c.halves ? 100 : 50) << c.what;
        EXPECT_EQ(g.chart_last_y[3], c.y) << c.what;
        EXPECT_EQ(g.chart_last_y[0], c.halves ? 390 : 300) << c.what;
    }
    EXPECT_LT(kChartBottom - 150 * (h + 1) / 100, g.chart_top);
}

TEST_F(ChartTest, SegmentsStartOnDayTwo) {
    draw_chart_frame(g, ChartFrame::clear);
    g.company_price[4] = 5000;  // y = 379
    int16_t scale = 50;
    screen.take_dirty();
    for (int16_t day : {0, 1}) {
        plot_chart_point(g, 4, day, scale);
        EXPECT_TRUE(screen.take_dirty().empty()) << day;
        EXPECT_EQ(g.chart_last_y[4], 379);
    }
    const std::vector<uint8_t> before = snapshot();
    g.company_price[4] = 6000;  // y = 359
    plot_chart_point(g, 4, 2, scale);
    EXPECT_EQ(screen.get(2, 379), 6);
    EXPECT_EQ(screen.get(3, 359), 6);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            if (before[static_cast<size_t>(y * 640 + x)] == screen.get(x, y)) continue;
            EXPECT_TRUE(x == 2 || x == 3) << x << "," << y;
            EXPECT_EQ(screen.get(x, y), 6) << x << "," << y;
        }
}

TEST_F(ChartTest, SqueezeKeepsNonBlackEvenRowsOverTheRowAbove) {
    draw_chart_frame(g, ChartFrame::clear);
    // A random pattern, half of it black, in columns 2..6; the squeeze of day 4 takes 1..5.
    Lcg rng;
    rng.state = 2024;
    for (int x = 2; x <= 6; ++x)
        for (int y = g.chart_top + 1; y <= kChartBottom - 1; ++y)
            putpixel(x, y, rng.next() % 2 == 0 ? 0 : 1 + rng.next() % 15);
    const std::vector<uint8_t> before = snapshot();
    const auto old = [&](int x, int y) { return before[static_cast<size_t>(y * 640 + x)]; };
    g.chart_last_y = {479, 478, 477, 300, g.chart_top, 85, -100, 0, 0, 0};

    chart_halve(g, 4);

    // Distance D = 479 - y from the bottom edge: D = n takes D = 2n - 1 unless that is black,
    // else D = 2n, for every even source row below chart_top + 3.
    int highest = kChartBottom;
    for (int x = 2; x <= 5; ++x) {
        int n = 1;
        for (; kChartBottom + 1 - 2 * n > g.chart_top + 2; ++n) {
            const int odd_distance = old(x, kChartBottom + 1 - 2 * n);
            const int expected = odd_distance != 0 ? odd_distance : old(x, kChartBottom - 2 * n);
            ASSERT_EQ(screen.get(x, kChartBottom - n), expected) << x << " distance " << n;
        }
        highest = kChartBottom - (n - 1);
        for (int y = g.chart_top + 1; y < highest; ++y) ASSERT_EQ(screen.get(x, y), 0) << x;
    }
    // Column 6 lies past the day: its lower part is untouched, its upper part cleared.
    for (int y = highest; y <= kChartBottom - 1; ++y) EXPECT_EQ(screen.get(6, y), old(6, y)) << y;
    for (int y = g.chart_top + 1; y < highest; ++y) EXPECT_EQ(screen.get(6, y), 0) << y;
    // The frame is whole again: bottom edge, left edge, a month line through the cleared part.
    for (int x = kChartLeft; x <= kChartRight; ++x)
        EXPECT_EQ(screen.get(x, kChartBottom), LIGHTBLUE) << x;
    for (int y = g.chart_top; y <= kChartBottom; ++y)
        EXPECT_EQ(screen.get(kChartLeft, y), LIGHTBLUE) << y;
    for (int y = g.chart_top + 1; y <= kChartBottom - 1; ++y)
        EXPECT_EQ(screen.get(kChartLeft + kMonthStep, y), BLUE) << y;

    // Stored points: the distance halved, rounded down.
    const std::array<int32_t, 10> halved = {479, 479, 478, 390, kChartBottom - height() / 2,
                                            282, 190, 240, 240, 240};
    EXPECT_EQ(g.chart_last_y, halved);
}

TEST_F(ChartTest, YearStartClearsTheBoxAndDrawsTheFrame) {
    // Leftovers of a year inside the box and around it.
    for (int y = g.chart_top - 5; y < 480; y += 3)
        for (int x = 0; x < 370; x += 2) putpixel(x, y, 1 + (x + y) % 15);
    const std::vector<uint8_t> before = snapshot();
    draw_chart_frame(g, ChartFrame::clear);
    const std::vector<uint8_t> drawn = snapshot();

    // The same by hand over the same leftovers.
    Screen expected;
    initgraph(expected);
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) putpixel(x, y, before[static_cast<size_t>(y * 640 + x)]);
    setfillstyle(SOLID_FILL, BLACK);
    bar(kChartLeft, g.chart_top, kChartRight, kChartBottom);
    setcolor(LIGHTBLUE);
    rectangle(kChartLeft, g.chart_top, kChartRight, kChartBottom);
    setcolor(BLUE);
    const char* letters[12] = {"T", "H", "M", "H", "T", "K", "H", "E", "S", "L", "M", "J"};
    for (int i = 0; i < 12; ++i) {
        const int x = kChartLeft + kMonthStep * i;
        if (i > 0) line(x, kChartBottom - 1, x, g.chart_top + 1);
        draw_text(static_cast<int16_t>(x + kMonthLetterX),
                  static_cast<int16_t>(g.chart_top - g.row_height + kMonthLetterDrop), letters[i]);
    }
    int differing = 0;
    for (size_t i = 0; i < drawn.size(); ++i) differing += drawn[i] != expected.pixels()[i];
    EXPECT_EQ(differing, 0);

    // Without clearing, what is inside stays.
    initgraph(screen);
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    putpixel(100, 400, 14);
    draw_chart_frame(g, ChartFrame::keep);
    EXPECT_EQ(screen.get(100, 400), 14);
    EXPECT_EQ(screen.get(kChartLeft, 400), LIGHTBLUE);
}

TEST_F(ChartTest, LongRunStopsAtTheLargestScaleAndKeepsToTheBox) {
    g.company_price[0] = 3000;
    g.chart_last_y[5] = 400;  // a company that has stopped plotting: squeezed with the rest
    int16_t scale = 50;
    int16_t last_scale = scale;
    int squeezes = 0;
    const Rect above{0, 0, 639, g.chart_top - g.row_height + 2};  // everything over the letters
    std::vector<uint8_t> outside;
    for (int year = 0; year < 6; ++year) {
        draw_chart_frame(g, ChartFrame::clear);
        if (year == 0) outside = snapshot();
        for (int16_t day = 0; day < 360; ++day) {
            // About 2.5 % a day: never twice the reach in one day.
            const int64_t next = int64_t{g.company_price[0]} * 41 / 40 + 1000;
            g.company_price[0] = static_cast<int32_t>(std::min<int64_t>(next, INT32_MAX));
            const int32_t last_5 = g.chart_last_y[5];
            plot_chart_point(g, 0, day, scale);
            ASSERT_GE(scale, last_scale);
            if (scale != last_scale) {
                ASSERT_EQ(scale, last_scale * 2);
                ASSERT_EQ(g.chart_last_y[5], (last_5 - kChartBottom) / 2 + kChartBottom);
                ++squeezes;
            } else {
                ASSERT_EQ(g.chart_last_y[5], last_5);
            }
            last_scale = scale;
            ASSERT_GE(g.chart_last_y[0], g.chart_top);
            ASSERT_LE(g.chart_last_y[0], kChartBottom);
        }
    }
    EXPECT_EQ(squeezes, 9);
    EXPECT_EQ(scale, kMaxChartScale);
    EXPECT_EQ(g.company_price[0], INT32_MAX);
    EXPECT_EQ(g.chart_last_y[0], g.chart_top);  // far above the reach: on the top edge
    int changed = 0;
    for (int y = above.y0; y <= above.y1; ++y)
        for (int x = 0; x < 640; ++x)
            changed += outside[static_cast<size_t>(y * 640 + x)] != screen.get(x, y);
    EXPECT_EQ(changed, 0);
}

TEST_F(ChartTest, AtTheLargestScaleNothingIsSqueezed) {
    draw_chart_frame(g, ChartFrame::clear);
    g.company_price[2] = 1000000;
    int16_t scale = kMaxChartScale;
    plot_chart_point(g, 2, 10, scale);  // y = 479 - 39
    EXPECT_EQ(g.chart_last_y[2], 440);
    g.chart_last_y[7] = 300;
    const std::vector<uint8_t> before = snapshot();
    g.company_price[2] = INT32_MAX;
    plot_chart_point(g, 2, 11, scale);
    EXPECT_EQ(scale, kMaxChartScale);
    EXPECT_EQ(g.chart_last_y[2], g.chart_top);
    EXPECT_EQ(g.chart_last_y[7], 300);
    // Only the new segment, from (11, 440) up to the top edge at x = 12.
    EXPECT_EQ(screen.get(11, 440), 4);
    EXPECT_EQ(screen.get(12, g.chart_top), 4);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            if (before[static_cast<size_t>(y * 640 + x)] != screen.get(x, y)) {
                ASSERT_TRUE(x == 11 || x == 12) << x << "," << y;
            }
        }
}

}  // namespace
