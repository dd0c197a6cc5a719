// The window's title: the speed to a tenth with a decimal comma, the date as under the clock, the
// pause, nothing but the name before play, and a hyphen for the dash outside UTF-8.
#include "shell/window_title.h"

#include "shell/game_date.h"
#include "shell/window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "shell/window.h"

namespace {

std::string title(const PlayStatus& status, bool paused = false, size_t size = kWindowTitleSize,
                  bool utf8 = true) {
    char out[kWindowTitleSize];
    format_window_title(out, size, status, paused, 3450, utf8);
    return out;
}

TEST(WindowTitle, ShowsTheSpeedAndTheDateInPlay) {
    struct Case {
        int ticks_per_day, day, year;
        const char* want;
    };
    const std::vector<Case> cases = {
        {3450, 0, 2000, "porssipeli – 1,0 pv/s – 1.1.2000"},
        {3450, 71, 2001, "porssipeli – 1,0 pv/s – 12.3.2001"},
        {3450, 359, 2000, "porssipeli – 1,0 pv/s – 30.12.2000"},
        {3550, 30, 2000, "porssipeli – 1,0 pv/s – 1.2.2000"},  // 0.97 rounds to 1.0
        {3850, 0, 2000, "porssipeli – 0,9 pv/s – 1.1.2000"},   // 0.896
        {6900, 0, 2000, "porssipeli – 0,5 pv/s – 1.1.2000"},
        {100, 0, 2000, "porssipeli – 34,5 pv/s – 1.1.2000"},
        {50, 0, 2000, "porssipeli – 69,0 pv/s – 1.1.2000"},    // the fastest
        {32050, 0, 2000, "porssipeli – 0,1 pv/s – 1.1.2000"},  // the slowest
        {3450, 319, 32767, "porssipeli – 1,0 pv/s – 20.11.32767"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(title({true, c.ticks_per_day, c.day, c.year}), c.want);
    }
}

TEST(WindowTitle, ThePauseAndTheScreensBeforePlay) {
    EXPECT_EQ(title({true, 3450, 5, 2000}, true), "porssipeli – tauko");
    EXPECT_EQ(title({false, 3450, 0, 0}, true), "porssipeli – tauko");
    EXPECT_EQ(title({false, 3450, 0, 0}), "porssipeli");
    EXPECT_EQ(title({true, 0, 0, 2000}), "porssipeli");  // no speed to show
}

// A day's start that finds the winner never draws its date: the winner box's title shows the
// date on the screen, the last day played, and no speed.
TEST(WindowTitle, TheWinnerBoxShowsTheLastDayPlayedAndNoSpeed) {
    struct Case {
        int16_t day, year;
        const char* want;
    };
    const std::vector<Case> cases = {
        {90, 2012, "porssipeli – 30.3.2012"},  // found on 1.4.2012
        {0, 2012, "porssipeli – 30.12.2011"},  // found on the first day of a year
        {1, 2000, "porssipeli – 1.1.2000"},
        {0, 2000, "porssipeli – 1.1.2000"},  // no day played: the clock's first date
    };
    static GameState g;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        PlayState play;
        play.day = c.day;
        play.year = c.year;
        play.winner = 3;
        char out[kWindowTitleSize];
        GameStatus(g, play).write_title(out, sizeof out, WindowFacts{false, 3450, true});
        EXPECT_EQ(std::string(out), c.want);
        // Before the winner, the same day in play shows its speed and its own date.
        play.winner = -1;
        GameStatus(g, play).write_title(out, sizeof out, WindowFacts{false, 3450, true});
        EXPECT_NE(std::string(out).find(" pv/s – " + std::to_string(c.day % 30 + 1) + "."),
                  std::string::npos)
            << out;
    }
}

TEST(WindowTitle, WithoutUtf8AHyphenSetsThePartsApart) {
    EXPECT_EQ(title({true, 3450, 71, 2001}, false, kWindowTitleSize, false),
              "porssipeli - 1,0 pv/s - 12.3.2001");
    EXPECT_EQ(title({true, 3450, 71, 2001}, true, kWindowTitleSize, false), "porssipeli - tauko");
}

TEST(WindowTitle, TheLongestTitleFitsAndAShortBufferIsCutNotOverrun) {
    EXPECT_LT(title({true, 50, 359, -32768}).size(), kWindowTitleSize);
    EXPECT_EQ(title({true, 3450, 0, 2000}, false, 11), "porssipeli");
}

// What the window is handed: the shell's title source, which reads the game's record whenever the
// window asks and writes the same text, from the window's few facts.
TEST(WindowTitle, TheWindowsTitleSourceWritesTheShellsTextFromTheLiveRecord) {
    GameState g;
    PlayState play;
    const GameStatus status(g, play);
    const WindowTitleSource& source = status;
    const auto shown = [&](const WindowFacts& facts) {
        char out[kWindowTitleSize];
        source.write_title(out, sizeof out, facts);
        return std::string(out);
    };
    EXPECT_EQ(shown({false, 3450, true}), "porssipeli");  // the title screens: no year yet
    g.ticks_per_day = 3450;
    play.year = 2001;
    play.day = 71;
    EXPECT_EQ(shown({false, 3450, true}), "porssipeli – 1,0 pv/s – 12.3.2001");
    g.ticks_per_day = 100;  // a change in the record shows at the next asking
    play.day = 359;
    EXPECT_EQ(shown({false, 3450, false}), "porssipeli - 34,5 pv/s - 30.12.2001");
    EXPECT_EQ(shown({true, 3450, true}), "porssipeli – tauko");
    EXPECT_EQ(shown({false, 1725, true}), "porssipeli – 17,3 pv/s – 30.12.2001");
}

// A watch's title: its speed, the pause or the end, and the date once play has begun; cut short
// within its room like any title.
TEST(WindowTitle, AWatchShowsItsSpeedThePauseOrTheEndAndTheDate) {
    struct Case {
        WatchStatus status;
        bool utf8;
        const char* want;
    };
    const std::vector<Case> cases = {
        {{false, 0, 0, 1, false, false}, true, "porssipeli – katselu 1x"},
        {{true, 71, 2001, 1, false, false}, true, "porssipeli – katselu 1x – 12.3.2001"},
        {{true, 0, 2000, 64, false, false}, false, "porssipeli - katselu 64x - 1.1.2000"},
        {{true, 0, 2000, 4, true, false}, true, "porssipeli – katselu 4x – tauko – 1.1.2000"},
        {{true, 5, 2003, 2, true, true}, true, "porssipeli – katselu 2x – loppu – 6.1.2003"},
        {{false, 0, 0, 1, true, false}, false, "porssipeli - katselu 1x - tauko"},
    };
    for (const Case& c : cases) {
        char out[kWindowTitleSize];
        format_watch_title(out, sizeof out, c.status, c.utf8);
        EXPECT_STREQ(out, c.want);
    }
    // Cut short, the title still ends within its room.
    char small[24];
    std::memset(small, 'x', sizeof small);
    format_watch_title(small, 20, {true, 5, 2003, 2, true, true}, true);
    EXPECT_STREQ(small, "porssipeli – kats");
    EXPECT_EQ(small[20], 'x');
}

}  // namespace

// In English the same titles in English words: the speed with a decimal point, the pause, the
// warning, the watch and its end.
TEST(WindowTitle, InEnglishTheSameTitlesInEnglishWords) {
    PlayStatus play{true, 3450, 71, 2001};
    play.language = Language::english;
    EXPECT_EQ(title(play), "porssipeli – 1.0 days/s – 12.3.2001");
    EXPECT_EQ(title(play, true), "porssipeli – paused");
    play.unsaved = true;
    EXPECT_EQ(title(play, false, kWindowTitleSize, false),
              "porssipeli - 1.0 days/s - 12.3.2001 - not saved");
    const struct {
        WatchStatus status;
        const char* want;
    } watches[] = {
        {{true, 71, 2001, 4, false, false, Language::english},
         "porssipeli – watching 4x – 12.3.2001"},
        {{true, 0, 2000, 4, true, false, Language::english},
         "porssipeli – watching 4x – paused – 1.1.2000"},
        {{true, 5, 2003, 2, true, true, Language::english},
         "porssipeli – watching 2x – end – 6.1.2003"},
    };
    for (const auto& w : watches) {
        char out[kWindowTitleSize];
        format_watch_title(out, sizeof out, w.status, true);
        EXPECT_STREQ(out, w.want);
    }
}
