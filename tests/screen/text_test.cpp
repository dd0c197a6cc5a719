// draw_text: the dotted vowels come out as their plain letters with two dots on the row under
// the top of the text, placed from the font's widths; everything else is the font's own drawing.
#include "screen/text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/console.h"
#include "platform/graphics.h"
#include "platform/screen.h"

namespace {

struct Pixel {
    int x, y;
    uint8_t colour;
    bool operator==(const Pixel&) const = default;
};

std::vector<Pixel> differences(const Screen& a, const Screen& b) {
    std::vector<Pixel> out;
    for (int y = 0; y < Screen::kHeight; ++y)
        for (int x = 0; x < Screen::kWidth; ++x)
            if (a.get(x, y) != b.get(x, y)) out.push_back({x, y, a.get(x, y)});
    return out;
}

std::string plain(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        switch (static_cast<unsigned char>(c)) {
            case 0x84: c = 'a'; break;
            case 0x94: c = 'o'; break;
            case 0x8E: c = 'A'; break;
            case 0x99: c = 'O'; break;
        }
    }
    return out;
}

class DrawText : public ::testing::Test {
  protected:
    // What draw_text puts on a fresh screen, and what outtextxy puts there for the plain text.
    void draw_both(int x, int y, const std::string& text, int colour) {
        initgraph(*plain_screen);
        setcolor(colour);
        outtextxy(x, y, plain(text).c_str());
        initgraph(*screen);
        setcolor(colour);
        draw_text(static_cast<int16_t>(x), static_cast<int16_t>(y), text.c_str());
    }

    // The dots that the text's dotted letters should get: for the letter at position i, at
    // x + w + 1 and x + w + h - 3 on row y + 1, where w is the width of the plain text before it
    // and h the width of "-". Listed top to bottom, left to right, as differences() lists them.
    std::vector<Pixel> expected_dots(int x, int y, const std::string& text, int colour) {
        const int h = textwidth("-");
        std::vector<Pixel> dots;
        const std::string p = plain(text);
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == p[i]) continue;
            const int w = textwidth(p.substr(0, i).c_str());
            dots.push_back({x + w + 1, y + 1, static_cast<uint8_t>(colour)});
            dots.push_back({x + w + h - 3, y + 1, static_cast<uint8_t>(colour)});
        }
        return dots;
    }

    std::unique_ptr<Screen> screen = std::make_unique<Screen>();
    std::unique_ptr<Screen> plain_screen = std::make_unique<Screen>();
};

TEST_F(DrawText, DotsForEachLetterAtStartMiddleAndEndInTwoColours) {
    const std::string letters[] = {utf8_to_cp437("ä"), utf8_to_cp437("ö"), utf8_to_cp437("Ä"),
                                   utf8_to_cp437("Ö")};
    for (const std::string& letter : letters) {
        for (const std::string& text : {letter + "kka", "ka" + letter + "ka", "kak" + letter}) {
            for (int colour : {14, 2}) {
                SCOPED_TRACE(cp437_to_utf8(text.c_str()) + " in colour " + std::to_string(colour));
                draw_both(40, 100, text, colour);
                const std::vector<Pixel> dots = expected_dots(40, 100, text, colour);
                ASSERT_EQ(dots.size(), 2u);
                // The dots stand clear of the letters, and nothing else differs.
                EXPECT_EQ(plain_screen->get(dots[0].x, dots[0].y), 0);
                EXPECT_EQ(plain_screen->get(dots[1].x, dots[1].y), 0);
                EXPECT_EQ(differences(*screen, *plain_screen), dots);
            }
        }
    }
}

TEST_F(DrawText, ALetterInFirstPlaceIsDottedAtItsLeftEdge) {
    const int h = textwidth("-");
    draw_both(10, 20, utf8_to_cp437("Änge nappia"), 15);
    const std::vector<Pixel> dots = {{11, 21, 15}, {10 + h - 3, 21, 15}};
    EXPECT_EQ(differences(*screen, *plain_screen), dots);
}

TEST_F(DrawText, SeveralDottedLettersEachGetTheirPair) {
    for (const char* utf8 : {"epäröi", "jäädä", "Pörssipeli, Äijä, Öljy", "ÄÖäö"}) {
        SCOPED_TRACE(utf8);
        const std::string text = utf8_to_cp437(utf8);
        draw_both(5, 300, text, 11);
        EXPECT_EQ(differences(*screen, *plain_screen), expected_dots(5, 300, text, 11));
    }
    // "ää": the second pair lies one plain a to the right of the first.
    const std::string twice = utf8_to_cp437("ää");
    const std::vector<Pixel> dots = expected_dots(0, 0, twice, 7);
    EXPECT_EQ(dots[2].x - dots[0].x, textwidth("a"));
}

TEST_F(DrawText, RingedLettersGoToTheFontUnchangedAndUndotted) {
    for (const char* utf8 : {"å", "Å", "åä", "Åö", "åÄå", "Öå"}) {
        SCOPED_TRACE(utf8);
        const std::string text = utf8_to_cp437(utf8);
        draw_both(100, 50, text, 13);
        EXPECT_EQ(differences(*screen, *plain_screen), expected_dots(100, 50, text, 13));
    }
}

TEST_F(DrawText, TextWithoutDottedLettersIsExactlyTheFontsDrawing) {
    for (const char* text : {"TOPTEN SIJOITTAJAT", "Osakkeen nimi", "Kurssi 1234-56", "a"}) {
        draw_both(371, 250, text, 15);
        EXPECT_TRUE(differences(*screen, *plain_screen).empty()) << text;
    }
}

TEST_F(DrawText, EmptyTextDrawsNothing) {
    initgraph(*screen);
    draw_text(10, 10, "");
    EXPECT_TRUE(differences(*screen, Screen{}).empty());
}

TEST_F(DrawText, LeavesTheTextAndTheColourAsTheyWere) {
    initgraph(*screen);
    setcolor(9);
    char text[] = "\x84\x94\x8E\x99 \x86";
    const std::string before = text;
    draw_text(0, 0, text);
    EXPECT_EQ(std::string(text), before);
    EXPECT_EQ(getcolor(), 9);
}

TEST_F(DrawText, ATextLongerThanTheWorkingCopyIsCutSafely) {
    // Callers pass at most 159 bytes; a longer text draws its first 159 and nothing past them.
    const std::string text = std::string(159, 'i') + "\x84\x84\x84";
    draw_both(0, 0, text, 15);
    initgraph(*plain_screen);
    setcolor(15);
    outtextxy(0, 0, std::string(159, 'i').c_str());
    EXPECT_TRUE(differences(*screen, *plain_screen).empty());
}

}  // namespace
