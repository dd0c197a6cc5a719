// The display's copy of what it showed: of a marked rectangle only the bands of rows that really
// changed are shown again, trimmed to their changed columns.
#include "display/shown_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/screen.h"

namespace {

struct Shown {
    std::vector<DirtyRect> bands;
    void operator()(const DirtyRect& r) { bands.push_back(r); }
};

std::vector<DirtyRect> changes(ShownScreen& shown, const Screen& screen, const DirtyRect& r) {
    Shown out;
    shown.show_changes(screen, r, out);
    return out.bands;
}

// A screen and the copy, both filled with colour 1: the copy shows it all.
struct Fixture {
    std::unique_ptr<Screen> screen = std::make_unique<Screen>();
    std::unique_ptr<ShownScreen> shown = std::make_unique<ShownScreen>();
    Fixture() {
        screen->fill_rect(0, 0, Screen::kWidth - 1, Screen::kHeight - 1, 1);
        shown->show_all(*screen);
    }
};

constexpr DirtyRect kAll{0, 0, Screen::kWidth - 1, Screen::kHeight - 1};

TEST(ShownScreen, RedrawnPixelsOfTheSameColourShowNothing) {
    Fixture f;
    // The game redraws a whole column in the colours it already had.
    f.screen->fill_rect(100, 50, 160, 400, 1);
    EXPECT_TRUE(changes(*f.shown, *f.screen, DirtyRect{100, 50, 160, 400}).empty());
    EXPECT_TRUE(changes(*f.shown, *f.screen, kAll).empty());
}

TEST(ShownScreen, ChangedRowsAreShownAsBandsTrimmedToTheirColumns) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> changed;  // pixels given colour 9
        DirtyRect marked;
        std::vector<DirtyRect> bands;
    };
    constexpr int kGap = ShownScreen::kJoinRows;
    const std::vector<Case> cases = {
        {"one pixel", {{120, 70}}, {100, 50, 160, 400}, {{120, 70, 120, 70}}},
        {"two rows apart by the most that joins",
         {{110, 60}, {130, 61 + kGap}},
         {100, 50, 160, 400},
         {{110, 60, 130, 61 + kGap}}},
        {"two rows a row further apart",
         {{110, 60}, {130, 62 + kGap}},
         {100, 50, 160, 400},
         {{110, 60, 110, 60}, {130, 62 + kGap, 130, 62 + kGap}}},
        {"a band's columns span its rows' changes",
         {{150, 200}, {101, 201}, {140, 202}},
         {100, 50, 160, 400},
         {{101, 200, 150, 202}}},
        {"the corners of the screen",
         {{0, 0}, {Screen::kWidth - 1, Screen::kHeight - 1}},
         kAll,
         {{0, 0, 0, 0},
          {Screen::kWidth - 1, Screen::kHeight - 1, Screen::kWidth - 1, Screen::kHeight - 1}}},
        {"a rectangle past the screen's edges is clipped to it",
         {{0, 5}, {Screen::kWidth - 1, 6}},
         {-20, -20, Screen::kWidth + 20, Screen::kHeight + 20},
         {{0, 5, Screen::kWidth - 1, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        for (const auto& [x, y] : c.changed) f.screen->put(x, y, 9);
        EXPECT_EQ(changes(*f.shown, *f.screen, c.marked), c.bands);
        // What was shown is not shown again.
        EXPECT_TRUE(changes(*f.shown, *f.screen, c.marked).empty());
    }
}

TEST(ShownScreen, ChangesOutsideTheMarkedRectangleAreShownWithTheirOwn) {
    Fixture f;
    for (const auto& [x, y] : {std::pair{99, 60}, {120, 60}, {161, 60}, {120, 401}})
        f.screen->put(x, y, 9);
    EXPECT_EQ(changes(*f.shown, *f.screen, DirtyRect{100, 50, 160, 400}),
              (std::vector<DirtyRect>{{120, 60, 120, 60}}));
    EXPECT_EQ(changes(*f.shown, *f.screen, kAll),
              (std::vector<DirtyRect>{{99, 60, 161, 60}, {120, 401, 120, 401}}));
}

TEST(ShownScreen, ShowingAllTakesTheWholeScreen) {
    Fixture f;
    f.screen->fill_rect(10, 10, 20, 20, 4);
    f.shown->show_all(*f.screen);
    EXPECT_TRUE(changes(*f.shown, *f.screen, kAll).empty());
    // And a change back to the old colour is a change again.
    f.screen->fill_rect(10, 10, 20, 20, 1);
    EXPECT_EQ(changes(*f.shown, *f.screen, kAll), (std::vector<DirtyRect>{{10, 10, 20, 20}}));
}

}  // namespace
