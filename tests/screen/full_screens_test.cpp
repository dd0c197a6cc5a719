// The title, help and winner screens: their boxes and where a few of their texts land, the keys
// that end each of them, and where they stop when the run must end.
#include "screen/full_screens.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "display/headless_display.h"
#include "platform/graphics.h"
#include "platform/screen.h"
#include "run/session.h"
#include "screen/text.h"

namespace {

constexpr Key kCapitalQ{false, 'Q'};
constexpr Key kExtendedQ{true, kKeyQ.code};  // an extended key whose scan code is the code of "q"

class FullScreensTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::strcpy(g.investor_name[0].data(), "Matti M\x84kinen");
        std::strcpy(g.investor_name[7].data(), "Kalle P\x94rr\x94");
    }

    // A fresh screen in the game font and a session whose script holds these keys.
    void start(const std::vector<Key>& keys) {
        script.events.clear();
        for (const Key& k : keys) script.events.push_back({0, k});
        session.reset();
        SessionOptions o;
        o.display = &display;
        o.script = &script;
        session.emplace(*screen, o);
        initgraph(*screen);
        settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    }

    std::vector<uint8_t> shot() const {
        return std::vector<uint8_t>(screen->pixels(), screen->pixels() + 640 * 480);
    }
    static uint8_t at(const std::vector<uint8_t>& s, int x, int y) {
        return s[static_cast<size_t>(y * 640 + x)];
    }

    // Whether every pixel of `text` drawn alone in white at (x, y) is white in the shot.
    bool shows(const std::vector<uint8_t>& s, int x, int y, const char* text) {
        Screen alone;
        initgraph(alone);
        settextstyle(SMALL_FONT, HORIZ_DIR, 4);
        setcolor(15);
        draw_text(static_cast<int16_t>(x), static_cast<int16_t>(y), text);
        int lit = 0;
        bool all_there = true;
        for (int py = 0; py < 480; ++py)
            for (int px = 0; px < 640; ++px)
                if (alone.get(px, py) == 15) {
                    ++lit;
                    all_there &= at(s, px, py) == 15;
                }
        initgraph(*screen);
        return lit > 0 && all_there;
    }

    // The red box from (20, 80) to (right, 400) with its light-red frame two pixels inside,
    // checked at its corners, just inside and just outside them.
    static void expect_box(const std::vector<uint8_t>& s, int right, int outside) {
        for (auto [x, y] : {std::pair{20, 80}, {right, 80}, {20, 400}, {right, 400}})
            EXPECT_EQ(at(s, x, y), 4) << x << "," << y;
        for (auto [x, y] : {std::pair{21, 81}, {right - 1, 399}, {23, 83}, {right - 3, 397}})
            EXPECT_EQ(at(s, x, y), 4) << x << "," << y;
        for (auto [x, y] : {std::pair{22, 82},
                            {right - 2, 82},
                            {22, 398},
                            {right - 2, 398},
                            {200, 82},
                            {22, 300}})
            EXPECT_EQ(at(s, x, y), 12) << x << "," << y;
        for (auto [x, y] : {std::pair{19, 80}, {20, 79}, {right + 1, 400}, {right, 401}})
            EXPECT_EQ(at(s, x, y), outside) << x << "," << y;
    }

    static bool all_black(const std::vector<uint8_t>& s) {
        for (uint8_t c : s)
            if (c != 0) return false;
        return true;
    }

    std::unique_ptr<Screen> screen = std::make_unique<Screen>();
    HeadlessDisplay display;
    KeyScript script;
    std::optional<Session> session;
    GameState g;
};

TEST_F(FullScreensTest, TitleScreenGreetsThePlayerByName) {
    start({});  // the run ends on the title screen, which stays on the screen
    title_screens(g);
    EXPECT_TRUE(quit_requested());
    const auto s = shot();
    expect_box(s, 540, 0);
    EXPECT_TRUE(shows(s, 40, 100, "Terve! Olet tunnettu p\x94rssihai"));
    EXPECT_TRUE(shows(s, 80, 120, "Matti M\x84kinen"));
    EXPECT_TRUE(shows(s, 120, 220,
                      "Ker\x84\x84 siis ennen heit\x84 sata milli\x84 niin p\x84\x84set "
                      "p\x84tem\x84\x84n!"));
    EXPECT_TRUE(shows(s, 150, 350, "Ved\x84 nappia"));
    EXPECT_FALSE(shows(s, 40, 100, "Ohjeita:"));
}

TEST_F(FullScreensTest, HelpScreenFollowsOnACleanScreen) {
    start({kKeySpace});  // the title takes the key, the run ends on the help screen
    title_screens(g);
    EXPECT_TRUE(quit_requested());
    const auto s = shot();
    expect_box(s, 540, 0);
    EXPECT_TRUE(shows(s, 40, 100, "Ohjeita:"));
    EXPECT_TRUE(shows(s, 130, 200, "Ohjeita tyhmille:"));
    EXPECT_TRUE(shows(s, 130, 290,
                      "kurssi ottaa h\x94r\x94\x84. Kello on sen takia, koska kokeilin, "
                      "osaanko"));
    EXPECT_TRUE(shows(s, 170, 380,
                      "\x8E"
                      "nge nappia"));
    EXPECT_FALSE(shows(s, 80, 120, "Matti M\x84kinen"));  // the title was cleared away
}

TEST_F(FullScreensTest, AnyKeyEndsEachScreenAndAnExtendedKeyOnlyOne) {
    const struct {
        const char* what;
        std::vector<Key> keys;
        bool both_ended;
    } cases[] = {
        {"two plain keys", {kKeySpace, kKeyQ}, true},
        {"Esc moves on twice", {kKeyEsc, kKeyEsc}, true},
        {"an arrow, then a key", {kKeyUp, kKeySpace}, true},
        {"two extended keys", {kKeyF1, kKeyDown}, true},
        {"one arrow ends only the title", {kKeyLeft}, false},
        {"one Esc ends only the title", {kKeyEsc}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.keys);
        title_screens(g);
        EXPECT_EQ(quit_requested(), !c.both_ended);
        if (c.both_ended) {
            EXPECT_TRUE(all_black(shot()));  // cleared for the main screen
            EXPECT_EQ(session->end_reason(), EndReason::none);
        } else {
            EXPECT_EQ(session->end_reason(), EndReason::keys_exhausted);
            EXPECT_TRUE(shows(shot(), 40, 100, "Ohjeita:"));
        }
    }
}

TEST_F(FullScreensTest, WinnerBoxCoversOnlyItsPartOfTheMainScreen) {
    const struct {
        int16_t q;
        const char* name;
        int x, y;
        const char* shown;
        const char* not_shown;
    } cases[] = {
        {0, "Matti M\x84kinen", 100, 300, "Ei hyvin mee.)", "Nj\x84hh\x84h\x84\x84!"},
        {7, "Kalle P\x94rr\x94", 120, 260, "Nj\x84hh\x84h\x84\x84!", "Ei hyvin mee.)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.q);
        start({kKeyQ});
        screen->clear(2);  // stands for the main screen
        winner_screen(g, c.q);
        EXPECT_FALSE(quit_requested());
        const auto s = shot();
        expect_box(s, 340, 2);
        EXPECT_EQ(at(s, 341, 200), 2);
        EXPECT_EQ(at(s, 639, 479), 2);
        EXPECT_TRUE(shows(s, 40, 100, "Voittaja on"));
        EXPECT_TRUE(shows(s, 80, 150, c.name));
        EXPECT_TRUE(shows(s, c.x, c.y, c.shown));
        EXPECT_TRUE(shows(s, 150, 370, "Paina 'q'"));
        const int other_x = c.q == 0 ? 120 : 100;
        const int other_y = c.q == 0 ? 260 : 300;
        EXPECT_FALSE(shows(s, other_x, other_y, c.not_shown));
    }
}

TEST_F(FullScreensTest, OnlyLowerCaseQClosesTheWinnerBox) {
    // Every key before the "q" is read and dropped; without a "q" the script runs out on the box.
    const std::vector<Key> others = {kCapitalQ,  kKeyEsc, kKeySpace,
                                     kExtendedQ, kKeyUp,  {false, 'k'}};
    for (const bool with_q : {true, false}) {
        SCOPED_TRACE(with_q);
        std::vector<Key> keys = others;
        if (with_q) keys.push_back(kKeyQ);
        start(keys);
        winner_screen(g, 7);
        EXPECT_EQ(quit_requested(), !with_q);
        EXPECT_EQ(session->end_reason(), with_q ? EndReason::none : EndReason::keys_exhausted);
    }
}

TEST_F(FullScreensTest, WaitForAnyKeyTakesBothCodesOfAnExtendedKey) {
    start({kKeyRight, kKeySpace});
    wait_for_any_key();
    EXPECT_EQ(getch(), ' ');  // the right arrow's scan code went with the wait
}

}  // namespace
