// The icon at every size it is drawn at: it stays in its square, leaves its corners see-through,
// uses only its own colours, its chart line has no gaps and its clock face is closed by its rim.
#include "screen/icon.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "platform/graphics.h"
#include "platform/screen.h"

namespace {

class Icon : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        initgraph(screen);
        // A grey screen shows whatever the icon paints outside its square.
        setfillstyle(SOLID_FILL, 7);
        bar(0, 0, Screen::kWidth - 1, Screen::kHeight - 1);
    }
    void TearDown() override { restorecrtmode(); }

    // The pixels of one colour within the square, as 8-connected groups: their count.
    int groups_of(uint8_t colour, int size) const {
        std::vector<char> seen(static_cast<size_t>(size * size), 0);
        int groups = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                if (screen.get(x, y) != colour || seen[static_cast<size_t>(y * size + x)]) continue;
                ++groups;
                std::vector<std::pair<int, int>> stack{{x, y}};
                seen[static_cast<size_t>(y * size + x)] = 1;
                while (!stack.empty()) {
                    const auto [px, py] = stack.back();
                    stack.pop_back();
                    for (int dy = -1; dy <= 1; ++dy) {
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int nx = px + dx, ny = py + dy;
                            if (nx < 0 || ny < 0 || nx >= size || ny >= size) continue;
                            char& s = seen[static_cast<size_t>(ny * size + nx)];
                            if (s || screen.get(nx, ny) != colour) continue;
                            s = 1;
                            stack.emplace_back(nx, ny);
                        }
                    }
                }
            }
        }
        return groups;
    }

    Screen screen;
};

TEST_P(Icon, StaysInItsSquareWithSeeThroughCorners) {
    const int size = GetParam();
    draw_icon(size);
    for (int y = 0; y < Screen::kHeight; ++y) {
        for (int x = 0; x < Screen::kWidth; ++x) {
            if (x < size && y < size) continue;
            ASSERT_EQ(screen.get(x, y), 7) << x << "," << y;
        }
    }
    for (const auto& [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
        EXPECT_EQ(screen.get(x, y), 0) << x << "," << y;
}

TEST_P(Icon, UsesTheGameColoursOfTheTileTheChartAndTheClock) {
    const int size = GetParam();
    draw_icon(size);
    std::set<int> colours;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) colours.insert(screen.get(x, y));
    EXPECT_EQ(colours, (std::set<int>{0, 1, 4, 9, 10, 12}));
}

TEST_P(Icon, ChartLineAndClockFaceAreWholeShapes) {
    const int size = GetParam();
    draw_icon(size);
    EXPECT_EQ(groups_of(10, size), 1) << "the chart line breaks";
    EXPECT_EQ(groups_of(4, size), 1) << "the hand cuts the face";
    // The face is closed: every red pixel's neighbours are red or the light-red rim and hand.
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (screen.get(x, y) != 4) continue;
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int c = screen.get(x + dx, y + dy);
                ASSERT_TRUE(c == 4 || c == 12) << x + dx << "," << y + dy << " is " << c;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, Icon,
                         ::testing::Values(kIconMinSize, 22, 24, 32, 48, 64, 128, 256,
                                           kIconMaxSize));

TEST(IconSize, IsHeldWithinItsBounds) {
    Screen screen;
    initgraph(screen);
    draw_icon(100000);  // held at the largest size: nothing beyond it is painted
    for (int y = 0; y < Screen::kHeight; ++y)
        for (int x = kIconMaxSize; x < Screen::kWidth; ++x) ASSERT_EQ(screen.get(x, y), 0);
    EXPECT_EQ(screen.get(kIconMaxSize / 2, kIconMaxSize * 9 / 10), 1);  // inside the tile

    Screen small;
    initgraph(small);
    draw_icon(-3);  // held at the smallest size
    EXPECT_NE(small.get(kIconMinSize / 2, kIconMinSize / 2), 0);
    for (int y = 0; y < Screen::kHeight; ++y) {
        for (int x = 0; x < Screen::kWidth; ++x) {
            if (x < kIconMinSize && y < kIconMinSize) continue;
            ASSERT_EQ(small.get(x, y), 0) << x << "," << y;
        }
    }
    restorecrtmode();
}

}  // namespace
