// The stroked font at the game's size: the metrics the layout is built from, widths that add up
// so that prefix widths find each letter, the cell around the glyphs, and the letters beyond
// ASCII.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/screen.h"
#include "screen_probe.h"

namespace {

class Font : public ::testing::Test {
  protected:
    void SetUp() override {
        initgraph(screen);
        settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    }
    void TearDown() override { restorecrtmode(); }

    // The pixels that `text` draws at (x, y) on a cleared screen.
    PixelList drawn(int x, int y, const std::string& text) {
        clearviewport();
        screen.take_dirty();
        outtextxy(x, y, text.c_str());
        // On a blank screen every lit pixel is a changed one: only the changed box is read.
        const DirtyRect d = screen.take_dirty().bounds();
        PixelList out;
        for (int py = d.top; py <= d.bottom; ++py)
            for (int px = d.left; px <= d.right; ++px)
                if (screen.get(px, py) != 0) out.emplace_back(px, py);
        return out;
    }

    Screen screen;
};

int width(const std::string& text) { return textwidth(text.c_str()); }

const std::string kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

TEST_F(Font, RowHeightFitsTheLayout) {
    const int row_height = textheight("Ay") + 5;
    EXPECT_GE(row_height, 13);
    EXPECT_LE(row_height, 16);
    // The tenth row of the top-ten list must end on the screen.
    EXPECT_LT(24 * row_height + 79, Screen::kHeight);
}

TEST_F(Font, WidthsAddUpOverConcatenation) {
    static constexpr Cp437 kFinnish{"pitkäaikaiset sijoitukset eivät usein kannata. Halvimmilla"};
    const std::string texts[] = {
        "Rahat:1234567",
        "Salkun arvo:-2147483648",
        "Omaisuus:100000000",
        "Jos peli ei kiinnosta, koska se on mauton, paina esc.",
        "Peli nopeutuu '+':sta ja hidastuu '-':ksesta.",
        "illi mmm WWW ,.;:!|",
        kFinnish.c_str(),
    };
    for (const std::string& t : texts) {
        SCOPED_TRACE(t);
        for (size_t i = 0; i <= t.size(); ++i)
            ASSERT_EQ(width(t.substr(0, i)) + width(t.substr(i)), width(t)) << "split at " << i;
    }
}

// A text drawn in two pieces, the second at the first one's width, is the text drawn whole:
// glyphs stand where the widths say.
TEST_F(Font, PiecesPlacedByTheirWidthsDrawTheWholeText) {
    const std::string t = "Osakkeita kannattaa ostella silloin kun 31.12.2000 -42";
    const PixelList whole = drawn(7, 9, t);
    for (size_t i = 1; i < t.size(); ++i) {
        const std::string head = t.substr(0, i), tail = t.substr(i);
        clearviewport();
        outtextxy(7, 9, head.c_str());
        outtextxy(7 + width(head), 9, tail.c_str());
        ASSERT_EQ(lit_pixels(screen), whole) << "split at " << i;
    }
}

// The row just under the cell's top carries the dots of the dotted vowels: no letter reaches it,
// and capitals start two or three rows under the top.
TEST_F(Font, CellTopStandsAboveEveryLetter) {
    const int y = 40;
    for (const char c : kLetters) {
        SCOPED_TRACE(std::string(1, c));
        const Box b = bounding_box(drawn(30, y, std::string(1, c)));
        EXPECT_GE(b.top, y + 2);
    }
    for (const char* capital : {"A", "O", "H", "T"}) {
        SCOPED_TRACE(capital);
        const Box b = bounding_box(drawn(30, y, capital));
        EXPECT_GE(b.top, y + 2);
        EXPECT_LE(b.top, y + 3);
    }
}

TEST_F(Font, TextHeightReachesTheLowestDescender) {
    const int y = 40, h = textheight("Ay");
    for (const char* descender : {"y", "g", "p"}) {
        SCOPED_TRACE(descender);
        EXPECT_EQ(bounding_box(drawn(30, y, descender)).bottom, y + h - 1);
    }
    EXPECT_LT(bounding_box(drawn(30, y, "A")).bottom, y + h - 1);
}

// Every glyph stays inside its cell: within the text height, and within its own width with the
// last column blank, so neighbouring letters never touch and a bar over a field's cell clears
// all of its text.
TEST_F(Font, EveryGlyphStaysInsideItsCell) {
    const int x = 100, y = 50, h = textheight("Ay");
    for (int code = 1; code < 256; ++code) {
        const std::string c(1, static_cast<char>(code));
        const PixelList px = drawn(x, y, c);
        if (px.empty()) continue;
        SCOPED_TRACE("code " + std::to_string(code));
        const Box b = bounding_box(px);
        EXPECT_GE(b.top, y);
        EXPECT_LE(b.bottom, y + h - 1);
        EXPECT_GE(b.left, x);
        EXPECT_LE(b.right, x + width(c) - 2);
    }
}

TEST_F(Font, PrintableAsciiDrawsAndTheSpaceTakesRoom) {
    for (int code = 0x21; code < 0x7F; ++code) {
        const std::string c(1, static_cast<char>(code));
        EXPECT_FALSE(drawn(10, 10, c).empty()) << "code " << code;
        EXPECT_GT(width(c), 0) << "code " << code;
    }
    EXPECT_TRUE(drawn(10, 10, "   ").empty());
    EXPECT_GT(width(" "), 0);
}

// Bytes with no glyph, the dotted vowels among them (the game draws those as plain letters with
// dots of its own), draw nothing and take no room.
TEST_F(Font, UnknownBytesDrawNothing) {
    for (const int code : {0x01, 0x09, 0x1F, 0x7F, 0x80, 0x84, 0x8E, 0x94, 0x99, 0xB0, 0xFF}) {
        const std::string c(1, static_cast<char>(code));
        EXPECT_TRUE(drawn(10, 10, c).empty()) << "code " << code;
        EXPECT_EQ(width(c), 0) << "code " << code;
        EXPECT_EQ(width("a" + c + "b"), width("ab")) << "code " << code;
    }
}

TEST_F(Font, RingedLettersAreTheirLettersWithARingAbove) {
    static constexpr Cp437 kSmall{"å"}, kCapital{"Å"};
    const std::pair<std::string, std::string> pairs[] = {{kSmall.c_str(), "a"},
                                                         {kCapital.c_str(), "A"}};
    for (const auto& [ringed, plain] : pairs) {
        SCOPED_TRACE(plain);
        const PixelList with_ring = drawn(20, 30, ringed);
        const PixelList letter = drawn(20, 30, plain);
        EXPECT_TRUE(std::includes(with_ring.begin(), with_ring.end(), letter.begin(), letter.end(),
                                  row_order));
        EXPECT_GT(with_ring.size(), letter.size());
        EXPECT_LT(bounding_box(with_ring).top, bounding_box(letter).top);
        EXPECT_EQ(width(ringed), width(plain));
    }
}

// Numbers line up in columns: every digit is as wide as "-", the game's character width, so
// three digits fit in three character widths and a winning fortune of nine digits fits in the
// top-ten list's 55-pixel wealth column.
TEST_F(Font, DigitsShareTheCharacterWidth) {
    const int char_width = width("-");
    for (char d = '0'; d <= '9'; ++d) EXPECT_EQ(width(std::string(1, d)), char_width) << d;
    EXPECT_LE(width("999"), 3 * char_width);
    EXPECT_LE(width("999999999"), 55);
    // Each digit is a glyph of its own.
    for (char a = '0'; a <= '9'; ++a)
        for (char b = static_cast<char>(a + 1); b <= '9'; ++b)
            EXPECT_NE(drawn(10, 10, std::string(1, a)), drawn(10, 10, std::string(1, b)))
                << a << " and " << b;
}

TEST_F(Font, TextTakesTheDrawingColourAndLeavesTheState) {
    setcolor(14);
    setfillstyle(SOLID_FILL, 3);
    outtextxy(10, 10, "Kurssi");
    EXPECT_FALSE(pixels_of(screen, 14).empty());
    EXPECT_EQ(pixels_of(screen, 14).size(), lit_pixels(screen).size());
    EXPECT_EQ(getcolor(), 14);
    bar(0, 100, 0, 100);
    EXPECT_EQ(getpixel(0, 100), 3);
}

TEST_F(Font, TextIsClippedAtTheScreenEdges) {
    const std::string t = "Toimiala";
    const PixelList whole = drawn(300, 200, t);
    const Pixel places[] = {{-10, 200}, {620, 200}, {300, -4}, {300, 474}, {-20, -5}};
    for (const Pixel& p : places) {
        SCOPED_TRACE(std::to_string(p.first) + ", " + std::to_string(p.second));
        EXPECT_EQ(drawn(p.first, p.second, t),
                  on_screen(shifted(whole, p.first - 300, p.second - 200)));
    }
}

}  // namespace
