// The program in a window, on an X server of the test's own (Xvfb): keys typed with xdotool
// reach the game (but the window's own, F1 and P among them); Pause holds it and swallows the
// key that ends it; closing the window and a signal end the run as Esc does; F12 saves screenshots
// while a key script runs; a windowed run of a script gives the dump and the screen of the headless
// run; with no display at all the program says so in one line. What the window shows is in
// window_shows_test.cpp, continued games in window_continue_test.cpp. The helpers report a game
// that ended before its window was found as it ended.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "window_util.h"

namespace {

// The helpers report every end they see: a game that ends before its window is found (a bad
// option, a refused record) is reported by its status at once, never waited on and killed as
// still running.
TEST_F(Window, AGameThatEndsBeforeItsWindowIsFoundIsReportedAsItEnded) {
    const std::string dir = temp_dir("window-early-end");
    Game g = start_game(dir, {"--no-such-option"});
    EXPECT_EQ(find_window(g), "");
    wait_for_end(g, std::chrono::seconds(60));
    EXPECT_FALSE(g.timed_out) << g.ending();
    EXPECT_EQ(g.status, 2) << g.ending() << "\n" << g.err();
    EXPECT_NE(g.err().find("--no-such-option"), std::string::npos) << g.err();
}

TEST_F(Window, KeysTypedIntoTheWindowReachTheGame) {
    const std::string dir = temp_dir("window-keys");
    Game g = start_game(dir, {"--seed", "11", "--record", "keys.txt", "--dump-state", "dump.json"});
    const std::string window = find_window(g);
    ASSERT_FALSE(window.empty()) << g.err();
    // Two keys for the title and help screens where the game shows them; then "+" from the main
    // keys and from the number pad, "-" from the number pad, an arrow, "k", the rest of the
    // extended set, the control keys, a letter beyond ASCII, and Esc. F1 is the window's own (the
    // guide), as P and F10 (sharp fill) are: window_shows_test.cpp types them.
    type_keys(window,
              "space space plus KP_Add KP_Subtract Down k Home End Prior Next Insert Delete "
              "BackSpace Return Tab adiaeresis Escape");
    wait_for_end(g);
    expect_clean_end(g);
    EXPECT_EQ(g.err(), "");
    const std::vector<std::string> expected = {
        "space",  "space",  "plus",   "plus",   "minus", "down",  "k", "ext:71", "ext:79",
        "ext:73", "ext:81", "ext:82", "ext:83", "8",     "enter", "9", "132",    "esc"};
    EXPECT_EQ(recorded_keys(dir + "/keys.txt"), expected);
    const nlohmann::json dump = read_json(dir + "/dump.json");
    EXPECT_EQ(dump["ticks_per_day"], 3550);
    EXPECT_EQ(dump["end"], "esc");
}

TEST_F(Window, PauseHoldsTheGameAndSwallowsTheKeyThatEndsIt) {
    const std::string dir = temp_dir("window-pause");
    Game g = start_game(dir, {"--seed", "12", "--record", "keys.txt", "--dump-state", "dump.json"});
    const std::string window = find_window(g);
    ASSERT_FALSE(window.empty()) << g.err();
    const auto begin = Clock::now();
    type_keys(window, "space space Pause");
    const auto held = std::chrono::seconds(2);
    std::this_thread::sleep_for(held);
    type_keys(window, "x Escape");
    const auto end = Clock::now();
    wait_for_end(g);
    expect_clean_end(g);
    // The "x" that ended the pause never reached the game.
    const std::vector<std::string> expected = {"space", "space", "esc"};
    EXPECT_EQ(recorded_keys(dir + "/keys.txt"), expected);
    // Paced at 3450 passes a second, the game cannot have run through the pause: a second less
    // than the whole time leaves room for start-up and for xdotool.
    const double ran = std::chrono::duration<double>(end - begin - held).count() + 1.0;
    const double passes = read_json(dir + "/dump.json")["passes"];
    EXPECT_LT(passes, 3450 * ran);
}

// Ways of ending a run at once; each ends it as Esc does, with end "closed".
enum class Ending { close_button, sigint_while_paused };

void end_run_at_once(Ending ending) {
    const std::string dir = temp_dir("window-close");
    // A script long enough that only the window or the signal can end the run.
    write_file(dir + "/script.txt", "0 space\n0 space\n1000000 esc\n");
    Game g = start_game(dir, {"--seed", "13", "--keys", "script.txt", "--record", "keys.txt",
                              "--dump-state", "dump.json"});
    const std::string window = find_window(g);
    ASSERT_FALSE(window.empty()) << g.err();
    if (ending == Ending::close_button) {
        // The window's own keys work while the script runs: two screenshots, two names.
        type_keys(window, "F12 F12");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_EQ(x11_window(g, "close"), 0);
    } else {
        type_keys(window, "Pause");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        kill(g.pid, SIGINT);
    }
    wait_for_end(g);
    expect_clean_end(g);
    const nlohmann::json dump = read_json(dir + "/dump.json");
    EXPECT_EQ(dump["end"], "closed");
    // In play, the ending is recorded as Esc at its pass, so a replay ends there too.
    EXPECT_EQ(recorded_keys(dir + "/keys.txt").back(), "esc");
    EXPECT_EQ(last_recorded_pass(dir + "/keys.txt") + 1, dump["passes"]);
    if (ending == Ending::close_button) {
        for (const int shot : {1, 2}) {
            EXPECT_EQ(read_png_indexes(screenshot_path(dir, shot)).size(), 640u * 480u) << shot;
            EXPECT_NE(g.err().find(screenshot_path(dir, shot)), std::string::npos) << g.err();
        }
    }
}

TEST_F(Window, ClosingTheWindowEndsTheRunAsEscDoes) { end_run_at_once(Ending::close_button); }

TEST_F(Window, SigintWhilePausedEndsTheRunAsEscDoes) {
    end_run_at_once(Ending::sigint_while_paused);
}

TEST_F(Window, AWindowedScriptGivesTheHeadlessDumpAndScreen) {
    const std::string dir = temp_dir("window-same");
    write_file(dir + "/script.txt",
               "seed 4242\n0 space\n0 space\n40 down\n41 down\n300 right\n301 right\n900 plus\n"
               "2000 left\n3500 k\n3600 e\n4100 minus\n4200 up\n5000 esc\n");
    const std::vector<std::string> common = {"--keys",    "script.txt",   "--dump-state",
                                             "dump.json", "--screenshot", "screen.png"};
    Game windowed = start_game(dir, common);
    wait_for_end(windowed);
    expect_clean_end(windowed);
    const std::string windowed_dump = read_file(dir + "/dump.json");
    const std::vector<uint8_t> windowed_screen = read_png_indexes(dir + "/screen.png");

    std::vector<std::string> headless = common;
    headless.insert(headless.begin(), "--headless");
    Game alone = start_game(dir, headless);
    wait_for_end(alone);
    expect_clean_end(alone);
    EXPECT_EQ(windowed_dump, read_file(dir + "/dump.json"));
    EXPECT_EQ(read_json(dir + "/dump.json")["end"], "esc");
    ASSERT_EQ(windowed_screen.size(), 640u * 480u);
    EXPECT_EQ(windowed_screen, read_png_indexes(dir + "/screen.png"));
}

TEST_F(Window, WithoutADisplayTheProgramSaysSoInOneLine) {
    const std::string dir = temp_dir("window-none");
    Game g = start_game(dir, {"--seed", "1"}, Renderer::software, Screenless::yes);
    wait_for_end(g);
    ASSERT_TRUE(g.status.has_value());
    EXPECT_EQ(*g.status, 1);
    EXPECT_EQ(g.out(), "");
    const std::string err = g.err();
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
}

}  // namespace
