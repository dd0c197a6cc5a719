// The screen's record of what changed: a few rectangles that cover every changed pixel, changes
// side by side joined into one, far ones kept apart, and the list never longer than its capacity,
// the cheapest pair joined when it is full.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/graphics.h"
#include "platform/screen.h"

namespace {

std::vector<DirtyRect> listed(const DirtyRects& d) { return {d.begin(), d.end()}; }

bool covers(const DirtyRects& d, const DirtyRect& r) {
    for (const DirtyRect& c : d)
        if (r.left >= c.left && r.right <= c.right && r.top >= c.top && r.bottom <= c.bottom)
            return true;
    return false;
}

bool near(const DirtyRect& a, const DirtyRect& b) {
    constexpr int n = DirtyRects::kNear;
    return a.left <= b.right + n && b.left <= a.right + n && a.top <= b.bottom + n &&
           b.top <= a.bottom + n;
}

TEST(DirtyRects, ChangesSideBySideBecomeOneRectangle) {
    DirtyRects d;
    // A stroke of pixels, then a second glyph two columns on, then a pixel inside.
    for (int x = 10; x <= 20; ++x) d.add(x, 5 + x % 3, x, 5 + x % 3);
    d.add(22, 4, 25, 9);
    d.add(15, 6, 15, 6);
    EXPECT_EQ(listed(d), (std::vector<DirtyRect>{{10, 4, 25, 9}}));
}

TEST(DirtyRects, FarChangesStayApartUpToTheCapacity) {
    DirtyRects d;
    std::vector<DirtyRect> added;
    for (int i = 0; i < DirtyRects::kCapacity; ++i) {
        const DirtyRect r{i * 70, i * 50, i * 70 + 3, i * 50 + 2};
        d.add(r.left, r.top, r.right, r.bottom);
        added.push_back(r);
    }
    EXPECT_EQ(listed(d), added);
    EXPECT_EQ(d.bounds(), (DirtyRect{0, 0, 7 * 70 + 3, 7 * 50 + 2}));
}

TEST(DirtyRects, AFullListJoinsThePairThatAddsTheLeastArea) {
    struct Case {
        const char* what;
        DirtyRect ninth;
        DirtyRect joined;  // the rectangle that two became
        int unchanged;     // rectangles of the list left as they were
    };
    // Eight rectangles along row 100, 80 columns apart: single pixels (two of them joined add 79
    // pixels), but for a 10 x 10 square at column 240.
    const std::vector<Case> cases = {
        {"the new one joins the square (75 pixels more)",
         {255, 110, 255, 110},
         {240, 100, 255, 110},
         7},
        {"the new one is far from all: the first two pixels join",
         {600, 400, 600, 400},
         {0, 100, 80, 100},
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DirtyRects d;
        for (int i = 0; i < DirtyRects::kCapacity; ++i) {
            const int x = i * 80;
            if (i == 3)
                d.add(x, 100, x + 9, 109);
            else
                d.add(x, 100, x, 100);
        }
        const std::vector<DirtyRect> before = listed(d);
        d.add(c.ninth.left, c.ninth.top, c.ninth.right, c.ninth.bottom);
        EXPECT_EQ(d.size(), DirtyRects::kCapacity);
        EXPECT_TRUE(covers(d, c.ninth));
        int joined = 0, unchanged = 0;
        for (const DirtyRect& r : d) {
            joined += r == c.joined;
            for (const DirtyRect& b : before) unchanged += r == b;
        }
        EXPECT_EQ(joined, 1);
        EXPECT_EQ(unchanged, c.unchanged);
        for (const DirtyRect& r : before) EXPECT_TRUE(covers(d, r));
    }
}

TEST(DirtyRects, ARectangleThatGrowsSwallowsTheOnesItReaches) {
    DirtyRects d;
    d.add(0, 0, 0, 0);
    d.add(100, 0, 100, 0);
    d.add(50, 200, 50, 200);
    d.add(0, 0, 100, 0);  // a line between the first two
    EXPECT_EQ(listed(d), (std::vector<DirtyRect>{{0, 0, 100, 0}, {50, 200, 50, 200}}));
}

// Whatever the order and spread of the changes: never more than the capacity, every change
// covered, no two rectangles that touch, and the bounds exactly those of the changes.
TEST(DirtyRects, AnySequenceOfChangesStaysCoveredAndShort) {
    std::mt19937 random(1234);
    for (int round = 0; round < 200; ++round) {
        DirtyRects d;
        std::vector<DirtyRect> added;
        DirtyRect bounds{};
        const int count = 1 + static_cast<int>(random() % 60);
        const int spread = 20 + static_cast<int>(random() % 600);
        for (int i = 0; i < count; ++i) {
            const int x = static_cast<int>(random() % static_cast<unsigned>(spread));
            const int y = static_cast<int>(random() % static_cast<unsigned>(spread));
            const int w = static_cast<int>(random() % 12), h = static_cast<int>(random() % 12);
            const DirtyRect r{x, y, x + w, y + h};
            d.add(r.left, r.top, r.right, r.bottom);
            added.push_back(r);
            bounds = i == 0 ? r
                            : DirtyRect{std::min(bounds.left, r.left), std::min(bounds.top, r.top),
                                        std::max(bounds.right, r.right),
                                        std::max(bounds.bottom, r.bottom)};
            ASSERT_LE(d.size(), DirtyRects::kCapacity);
            for (const DirtyRect& a : added) ASSERT_TRUE(covers(d, a)) << round << " " << i;
            for (int p = 0; p < d.size(); ++p)
                for (int q = p + 1; q < d.size(); ++q) ASSERT_FALSE(near(d[p], d[q]));
            ASSERT_EQ(d.bounds(), bounds);
        }
    }
}

// On the screen: a clock hand, a column of prices and a point far off on the chart stay three
// small rectangles, where one box around them would span most of the screen.
TEST(DirtyRects, TheScreenKeepsDistantChangesApart) {
    Screen screen;
    initgraph(screen);
    screen.take_dirty();
    setcolor(12);
    line(391, 225, 400, 214);
    setfillstyle(SOLID_FILL, 3);
    for (int row = 0; row < 10; ++row) bar(320, 40 + 15 * row, 399, 54 + 15 * row);
    putpixel(5, 470, 9);
    const DirtyRects d = screen.take_dirty();
    EXPECT_EQ(listed(d), (std::vector<DirtyRect>{
                             {391, 214, 400, 225}, {320, 40, 399, 189}, {5, 470, 5, 470}}));
    EXPECT_TRUE(screen.dirty().empty());
    restorecrtmode();
}

}  // namespace
