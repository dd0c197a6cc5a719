// The golden replays' screen comparison: every differing pixel counted, the first ones named in
// reading order, and the picture of the differences marking exactly them.
#include "golden_pixels.h"

#include <gtest/gtest.h>

#include "e2e_util.h"

namespace {

// A screen with some of everything: black, and colours 1..15 in stripes.
std::vector<uint8_t> striped_screen() {
    std::vector<uint8_t> s(640 * 480, 0);
    // Rows 0, 3, 6 and so on are coloured in bands 43 pixels wide: x 0 gives 1, and x 639 gives 1
    // + 14 = 15. The other rows stay black, so tests can change pixels on both kinds of
    // background.
    for (size_t i = 0; i < s.size(); ++i)
        if ((i / 640) % 3 == 0) s[i] = static_cast<uint8_t>(1 + (i % 640) / 43);
    return s;
}

// x and y must lie inside the screen, as the index is not checked.
void set(std::vector<uint8_t>& s, int x, int y, int colour) {
    s[static_cast<size_t>(y * 640 + x)] = static_cast<uint8_t>(colour);
}

TEST(GoldenPixels, CountsAndNamesTheFirstDifferencesInReadingOrder) {
    const std::vector<uint8_t> expected = striped_screen();
    struct Case {
        const char* what;
        std::vector<PixelDifference> changes;  // in reading order, as they must be reported
        size_t differing;
    };
    // The expected values follow from striped_screen(): row 46 is black because 46 % 3 is 1, while
    // row 3 is striped, so x 638 there holds 15. No case has more than the five differences that
    // compare_screens() names by default, so each change must appear in the report.
    const Case cases[] = {
        {"none", {}, 0},
        {"one pixel", {{123, 46, 0, 14}}, 1},
        {"the corners", {{0, 0, 1, 0}, {639, 0, 15, 9}, {0, 479, 0, 4}, {639, 479, 0, 12}}, 4},
        {"three rows", {{5, 3, 1, 0}, {638, 3, 15, 1}, {2, 9, 1, 0}}, 3},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> actual = expected;
        // Made last to first: the report's order is the screen's, not the order of the changes.
        for (auto it = c.changes.rbegin(); it != c.changes.rend(); ++it) {
            const PixelDifference& d = *it;
            // Checks the table itself: a wrong expected colour would otherwise look like a fault
            // in the comparison.
            ASSERT_EQ(expected[static_cast<size_t>(d.y * 640 + d.x)], d.expected) << c.what;
            set(actual, d.x, d.y, d.actual);
        }
        const ScreenComparison r = compare_screens(expected, actual);
        EXPECT_EQ(r.differing, c.differing) << c.what;
        // Must stop the test on failure, since the loop below indexes both lists up to this size.
        ASSERT_EQ(r.first.size(), c.changes.size()) << c.what;
        for (size_t i = 0; i < r.first.size(); ++i) {
            const PixelDifference& d = r.first[i];
            const PixelDifference& want = c.changes[i];
            EXPECT_EQ(d.x, want.x) << c.what << " " << i;
            EXPECT_EQ(d.y, want.y) << c.what << " " << i;
            EXPECT_EQ(d.expected, want.expected) << c.what << " " << i;
            EXPECT_EQ(d.actual, want.actual) << c.what << " " << i;
        }
        EXPECT_EQ(r.describe().empty(), c.differing == 0) << c.what;
    }
    // The sentence is checked whole, with its closing semicolon and the plural used even for one
    // pixel.
    std::vector<uint8_t> one = expected;
    set(one, 123, 46, 14);
    EXPECT_EQ(compare_screens(expected, one).describe(),
              "1 pixels differ; first x 123 y 46 want 0 got 14;");
}

TEST(GoldenPixels, NamesOnlyTheFirstFewButCountsThemAll) {
    const std::vector<uint8_t> expected(640 * 480, 0);
    const std::vector<uint8_t> actual(640 * 480, 7);
    const ScreenComparison r = compare_screens(expected, actual, 3);
    EXPECT_EQ(r.differing, 640u * 480u);
    // With every pixel different, the three named ones are x 0, 1 and 2 of row 0.
    ASSERT_EQ(r.first.size(), 3u);
    EXPECT_EQ(r.first[2].x, 2);
    EXPECT_EQ(r.first[2].y, 0);
}

// The larger size is the count: 307200 against an empty screen and 307840 against one with an
// extra row, even though all pixels present there are 0.
TEST(GoldenPixels, AScreenOfAnotherSizeDiffersWhole) {
    const std::vector<uint8_t> expected(640 * 480, 0);
    EXPECT_EQ(compare_screens(expected, {}).differing, 640u * 480u);
    EXPECT_EQ(compare_screens(expected, std::vector<uint8_t>(640 * 481, 0)).differing, 640u * 481u);
}

// Writes the picture and reads it back through the same palette, so the colours return as indexes.
// The two changes cover both directions: black turned to a colour, and a stripe turned to black.
TEST(GoldenPixels, ThePictureMarksExactlyTheDifferingPixels) {
    const std::vector<uint8_t> expected = striped_screen();
    std::vector<uint8_t> actual = expected;
    set(actual, 123, 46, 14);  // on black
    set(actual, 10, 3, 0);     // on a stripe
    const std::string path = temp_dir("golden-pixels") + "/diff.png";
    ASSERT_TRUE(write_difference_png(expected, actual, path));
    const std::vector<uint8_t> picture = read_png_indexes(path);
    // An unreadable size comes back as an empty vector, so this has to hold before picture is
    // indexed.
    ASSERT_EQ(picture.size(), expected.size());
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const size_t i = static_cast<size_t>(y * 640 + x);
            const bool differs = (x == 123 && y == 46) || (x == 10 && y == 3);
            // Restates the rule of write_difference_png() from the known positions: 13 where
            // changed, 8 on untouched stripes, 0 on untouched black.
            const int want = differs ? 13 : expected[i] != 0 ? 8 : 0;
            ASSERT_EQ(picture[i], want) << x << "," << y;
        }
}

}  // namespace
