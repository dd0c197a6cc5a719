// The drawing operations: bars and rectangles clipped at every edge, corners included; pixels,
// fills, clearing and the changed rectangle. Lines and ellipses have files of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "graphics_fixture.h"

namespace {

// Reads the record of changes without resetting it, so a test can still take it afterwards. An
// empty record becomes the box (0, 0) to (-1, -1), which has to equal what bounding_box gives for
// no pixels, because the changed-rectangle test compares the two even when nothing changed.
Box dirty_box(const Screen& s) {
    const DirtyRect d = s.dirty().bounds();
    if (d.empty()) return Box{0, 0, -1, -1};
    return Box{d.left, d.top, d.right, d.bottom};
}

// The corners exactly as handed to the drawing call: they may come in either order and lie off the
// screen.
struct Rect {
    int left, top, right, bottom;
};

std::string describe(const Rect& r) {
    std::ostringstream s;
    s << "(" << r.left << ", " << r.top << ") to (" << r.right << ", " << r.bottom << ")";
    return s.str();
}

// Whether (x, y) lies in the rectangle with corners r, both included, in either order.
bool in_rect(const Rect& r, int x, int y) {
    return x >= std::min(r.left, r.right) && x <= std::max(r.left, r.right) &&
           y >= std::min(r.top, r.bottom) && y <= std::max(r.top, r.bottom);
}

bool on_outline(const Rect& r, int x, int y) {
    if (!in_rect(r, x, y)) return false;
    // The in_rect test above is needed because this one alone accepts points on the edges'
    // extensions: for (10, 20) to (30, 40), the point (10, 50) has x == left but lies below the
    // rectangle. Edges beyond the screen match no visible pixel, so (-10, -10) to (5, 5) shows
    // only parts of column 5 and row 5, with no line along the screen border.
    return x == r.left || x == r.right || y == r.top || y == r.bottom;
}

// --- bars and rectangles -------------------------------------------------------------------

const Rect kCornerCases[] = {
    {10, 20, 30, 40},                    // plain
    {30, 40, 10, 20},                    // corners given the other way round
    {30, 20, 10, 40},                    // right before left
    {10, 40, 30, 20},                    // bottom before top
    {5, 5, 5, 5},                        // a single pixel
    {5, 7, 50, 7},                       // a single row
    {9, 3, 9, 60},                       // a single column
    {0, 0, 639, 479},                    // the whole screen, edge to edge
    {-10, -10, 5, 5},                    // over the top-left corner
    {630, 470, 700, 500},                // over the bottom-right corner
    {-5, 100, 700, 110},                 // across, past both sides
    {100, -50, 110, 1000},               // down, past top and bottom
    {-100000, -100000, 100000, 100000},  // far beyond every edge
    {639, 479, 639, 479},                // the last pixel
};

// Each rectangle lies wholly beyond one edge, some by a single pixel (-1, 640, 480). Its first
// corner is off the screen too, since the test also uses that point alone for putpixel and the
// ellipse.
const Rect kOffScreen[] = {
    {-100, -100, -1, -1}, {640, 0, 700, 10}, {0, 480, 10, 500},
    {-20, 10, -1, 20},    {10, -20, 20, -1}, {700, 500, 640, 480},
};

TEST_F(Graphics, BarFillsItsRectangleWithBothCornersClippedAtTheEdges) {
    for (const Rect& r : kCornerCases) {
        SCOPED_TRACE(describe(r));
        clearviewport();
        setfillstyle(SOLID_FILL, 6);
        bar(r.left, r.top, r.right, r.bottom);
        // The whole screen is compared, so a pixel drawn outside the clipped bar fails as surely
        // as one missing inside it.
        EXPECT_TRUE(screen_is(
            screen, [&](int x, int y) { return in_rect(r, x, y); }, 6));
    }
}

TEST_F(Graphics, RectangleDrawsTheOutlineThroughBothCorners) {
    for (const Rect& r : kCornerCases) {
        SCOPED_TRACE(describe(r));
        clearviewport();
        setcolor(12);
        rectangle(r.left, r.top, r.right, r.bottom);
        EXPECT_TRUE(screen_is(
            screen, [&](int x, int y) { return on_outline(r, x, y); }, 12));
    }
}

TEST_F(Graphics, ShapesWhollyOffScreenDrawNothing) {
    for (const Rect& r : kOffScreen) {
        SCOPED_TRACE(describe(r));
        bar(r.left, r.top, r.right, r.bottom);
        rectangle(r.left, r.top, r.right, r.bottom);
        line(r.left, r.top, r.right, r.bottom);
        putpixel(r.left, r.top, 15);
        fillellipse(r.left, r.top, 0, 0);
        // Nothing is cleared between the cases, so the screen and the record must stay empty
        // throughout the loop.
        EXPECT_TRUE(lit_pixels(screen).empty());
        EXPECT_TRUE(screen.dirty().empty());
    }
    // Each centre puts the nearest rim pixel just past an edge: -21 + 20 = -1, 660 - 20 = 640 and
    // 500 - 20 = 480.
    fillellipse(-21, 240, 20, 20);
    fillellipse(660, 240, 20, 20);
    fillellipse(320, -21, 20, 20);
    fillellipse(320, 500, 20, 20);
    EXPECT_TRUE(lit_pixels(screen).empty());
}

// --- pixels, colours, clearing -------------------------------------------------------------

TEST_F(Graphics, PutpixelAndGetpixelOnEveryEdgeAndBeyond) {
    const Pixel on[] = {{0, 0},   {639, 0}, {0, 479},   {639, 479},
                        {320, 0}, {0, 240}, {639, 240}, {320, 479}};
    int colour = 1;
    for (const Pixel& p : on) {
        putpixel(p.first, p.second, colour);
        EXPECT_EQ(getpixel(p.first, p.second), colour);
        ++colour;
    }
    // The count shows that no write landed on a second pixel or on another point of the list.
    EXPECT_EQ(lit_pixels(screen).size(), std::size(on));

    const std::vector<uint8_t> before = snapshot(screen);
    screen.take_dirty();
    // Points one step outside, then 16-bit extremes. Without a bounds check on x, (640, 0) would
    // land on (0, 1) in a row-by-row buffer, which the snapshot comparison would show.
    const Pixel off[] = {{-1, 0},    {640, 0},      {0, -1},      {0, 480},      {-1, -1},
                         {640, 480}, {-32768, 100}, {32767, 100}, {100, -32768}, {100, 32767}};
    for (const Pixel& p : off) {
        putpixel(p.first, p.second, 15);
        EXPECT_EQ(getpixel(p.first, p.second), 0);
    }
    EXPECT_TRUE(changed_pixels(before, screen).empty());
    EXPECT_TRUE(screen.dirty().empty());
}

TEST_F(Graphics, BarTakesTheFillColourAndLinesTheDrawingColour) {
    for (int c = 0; c < 16; ++c) {
        setfillstyle(SOLID_FILL, c);
        // c and 15 - c are never equal, so a bar drawn in the line's colour, or the reverse, is
        // noticed.
        setcolor(15 - c);
        bar(10 * c, 10, 10 * c + 9, 19);
        line(10 * c, 30, 10 * c + 9, 30);
    }
    // Reading starts only after all the drawing, so later colour changes must leave earlier shapes
    // as they were.
    for (int c = 0; c < 16; ++c) {
        EXPECT_EQ(getpixel(10 * c + 5, 15), c);
        EXPECT_EQ(getpixel(10 * c + 5, 30), 15 - c);
    }
    EXPECT_EQ(getcolor(), 0);
}

TEST_F(Graphics, ClearviewportBlanksTheScreenAndKeepsTheDrawingState) {
    setcolor(11);
    setfillstyle(SOLID_FILL, 5);
    bar(0, 0, 639, 479);
    line(0, 0, 639, 479);
    clearviewport();
    EXPECT_TRUE(lit_pixels(screen).empty());
    EXPECT_EQ(getcolor(), 11);
    // The fill colour is checked through what a one-pixel bar leaves on the screen.
    bar(1, 1, 1, 1);
    EXPECT_EQ(getpixel(1, 1), 5);
}

TEST_F(Graphics, InitgraphClearsAndResetsTheState) {
    setcolor(3);
    setfillstyle(SOLID_FILL, 2);
    bar(0, 0, 10, 10);
    initgraph(screen);
    EXPECT_TRUE(lit_pixels(screen).empty());
    EXPECT_EQ(getcolor(), 15);
    bar(0, 0, 0, 0);
    EXPECT_EQ(getpixel(0, 0), 15);
}

TEST_F(Graphics, NothingIsDrawnOutsideGraphicsMode) {
    restorecrtmode();
    putpixel(1, 1, 15);
    bar(0, 0, 639, 479);
    line(0, 0, 639, 479);
    fillellipse(320, 240, 20, 20);
    outtextxy(10, 10, "Ay");
    EXPECT_EQ(getpixel(1, 1), 0);
    EXPECT_TRUE(lit_pixels(screen).empty());
    // Binds the screen again so that TearDown's restorecrtmode ends an open graphics mode, as in
    // the other tests.
    initgraph(screen);
}

// --- the changed rectangle -----------------------------------------------------------------

struct Change {
    const char* what;
    // Runs twice per case, so a second call must produce the same pixels as the first.
    std::function<void()> draw;
};

// The record of what changed is exactly the bounding box of the pixels that changed, whatever
// drew them; drawing the same again changes nothing and records nothing.
TEST_F(Graphics, ChangedRectangleCoversExactlyTheChangedPixels) {
    const Change changes[] = {
        {"one pixel", [] { putpixel(300, 300, 9); }},
        {"a pixel beyond the edge", [] { putpixel(-1, 5, 9); }},
        {"a bar partly over one of its own colour",
         [] {
             // The background bar covers 100 to 200 both ways in the same colour, so only columns
             // 201 to 250 change and the expected box is (201, 150) to (250, 180).
             setfillstyle(SOLID_FILL, 4);
             bar(120, 150, 250, 180);
         }},
        {"a bar wholly over one of its own colour",
         [] {
             setfillstyle(SOLID_FILL, 4);
             bar(110, 110, 190, 190);
         }},
        {"a line", [] { line(10, 400, 90, 350); }},
        {"a rectangle", [] { rectangle(50, 60, 70, 80); }},
        {"the clock face",
         [] {
             setcolor(12);
             fillellipse(391, 225, 20, 20);
         }},
        {"text", [] { outtextxy(400, 20, "Rahat:1234"); }},
        {"clearing", [] { clearviewport(); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        clearviewport();
        setfillstyle(SOLID_FILL, 4);
        bar(100, 100, 200, 200);
        // Undoes the drawing colour that the clock face case leaves at 12.
        setcolor(15);
        // Drops the changes made by the background, so the record holds only what the case draws.
        screen.take_dirty();

        const std::vector<uint8_t> before = snapshot(screen);
        c.draw();
        EXPECT_EQ(dirty_box(screen), bounding_box(changed_pixels(before, screen)));

        screen.take_dirty();
        c.draw();
        EXPECT_TRUE(screen.dirty().empty()) << "a redraw of the same recorded a change";
    }
}

TEST_F(Graphics, ChangedRectangleGathersUntilItIsTaken) {
    putpixel(10, 20, 15);
    putpixel(30, 5, 15);
    line(100, 200, 110, 200);
    // The union of the three shapes: left 10 and top 5 come from the two pixels, right 110 and
    // bottom 200 from the line.
    EXPECT_EQ(dirty_box(screen), (Box{10, 5, 110, 200}));
    const DirtyRect taken = screen.take_dirty().bounds();
    EXPECT_EQ(taken.left, 10);
    EXPECT_EQ(taken.bottom, 200);
    EXPECT_TRUE(screen.dirty().empty());
}

}  // namespace
