// F9 in the window: the game goes on in the other language on the same pass, paused, by
// replaying the keys read so far unseen; nothing of it reaches the record, and the choice is kept
// in the config folder for the next start. On the title screen and in a watch it brings back the
// same screen in the other language.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "window_util.h"

namespace {

// A run ended well, its farewell in the language ("fi", "en").
void expect_clean_end_in(const Game& g, const std::string& lang) {
    if (lang == "fi") return expect_clean_end(g);
    ASSERT_TRUE(g.status.has_value()) << "the game did not end: " << g.ending() << "\n" << g.err();
    EXPECT_EQ(*g.status, 0) << g.err();
    EXPECT_EQ(g.out().rfind("Game by: ", 0), 0u) << g.out();
    EXPECT_NE(g.out().find("Well, thanks anyway"), std::string::npos) << g.out();
}

// The screen and dump of a headless run of the keys in a language.
struct Headless {
    std::string dump;
    std::vector<uint8_t> screen;
};

Headless headless_run(const std::string& dir, const std::string& keys, const char* lang) {
    Game same = start_game(dir, {"--headless", "--lang", lang, "--keys", keys, "--dump-state",
                                 "same.json", "--screenshot", "same.png"});
    wait_for_end(same);
    expect_clean_end_in(same, lang);
    return {read_file(dir + "/same.json"), read_png_indexes(dir + "/same.png")};
}

// The language line of the settings file: "lang=en\n", or empty when none is kept.
std::string kept_language(const std::string& dir) {
    const std::string text = read_file(dir + "/.config/porssipeli/settings");
    const size_t at = text.find("lang=");
    if (at == std::string::npos) return "";
    return text.substr(at + 5, text.find('\n', at) + 1 - (at + 5));
}

}  // namespace

// Mid-game: F9 switches to English on the same pass, paused; the game then plays on from the keys
// as they were, and ends on the screen and dump of the same keys played headless in English. The
// record holds the keys as a game without F9 would, and the choice is kept.
TEST_F(Window, F9MidGameGoesOnInEnglishPausedWithTheRecordUnchanged) {
    const std::string dir = temp_dir("window-f9-play");
    const std::string state = dir + "/state";
    const StateHome home(state);
    write_file(dir + "/start.keys", "seed 4242\n0 space\n0 space\n40 down\n300 right\n");
    Game g = start_game(
        dir, {"--keys", "start.keys", "--dump-state", "dump.json", "--screenshot", "screen.png"});
    const std::string window = find_window(g);
    ASSERT_FALSE(window.empty()) << g.err();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // the script has run out
    type_keys(window, "Down");
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    type_keys(window, "F9");
    ASSERT_TRUE(title_comes_to(window, "porssipeli - paused")) << title_of(window);
    EXPECT_EQ(kept_language(dir), "en\n");
    // The key that ends the pause goes nowhere; the next Esc ends the game.
    type_keys(window, "space");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    type_keys(window, "Escape");
    wait_for_end(g);
    expect_clean_end_in(g, "en");

    const std::vector<std::string> records = records_in_folder(state + "/porssipeli");
    ASSERT_EQ(records.size(), 1u);
    const std::string record = state + "/porssipeli/" + records[0];
    const std::vector<std::string> keys = {"space", "space", "down", "right", "down", "esc"};
    EXPECT_EQ(recorded_keys(record), keys) << read_file(record);
    const Headless english = headless_run(dir, record, "en");
    EXPECT_EQ(read_file(dir + "/dump.json"), english.dump);
    ASSERT_EQ(english.screen.size(), 640u * 480u);
    EXPECT_EQ(read_png_indexes(dir + "/screen.png"), english.screen);
    EXPECT_NE(headless_run(dir, record, "fi").screen, english.screen);
}

// On the title screen F9 brings back the title in the other language, and again in the first;
// each is the title a headless run of no keys draws in that language. The next start takes the
// language last kept; a --lang on the command line wins over it and is not kept, and a headless
// run never reads it.
TEST_F(Window, F9OnTheTitleScreenDrawsItInTheOtherLanguageAndTheChoiceIsKept) {
    const std::string dir = temp_dir("window-f9-title");
    const StateHome home(dir + "/state");
    write_file(dir + "/none.keys", "seed 9\n");
    const Headless english = headless_run(dir, "none.keys", "en");
    const Headless finnish = headless_run(dir, "none.keys", "fi");
    ASSERT_EQ(english.screen.size(), 640u * 480u);
    ASSERT_NE(english.screen, finnish.screen);

    Game g = start_game(dir, {"--seed", "9"});
    const std::string window = find_window(g);
    ASSERT_FALSE(window.empty()) << g.err();
    const struct {
        const char* paused;
        const std::vector<uint8_t>& screen;
        const char* kept;
    } steps[] = {{"porssipeli - paused", english.screen, "en\n"},
                 {"porssipeli - tauko", finnish.screen, "fi\n"},
                 {"porssipeli - paused", english.screen, "en\n"}};
    int shot = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.paused);
        type_keys(window, "F9");
        ASSERT_TRUE(title_comes_to(window, step.paused)) << title_of(window);
        type_keys(window, "F12");
        EXPECT_EQ(f12_shot(screenshot_path(dir, ++shot)), step.screen);
        EXPECT_EQ(kept_language(dir), step.kept);
        type_keys(window, "space");  // ends the pause, nothing else
    }
    ASSERT_EQ(x11_window(g, "close"), 0);
    wait_for_end(g);
    expect_clean_end_in(g, "en");

    // The next start is in English; --lang fi wins for its run and keeps nothing.
    for (const char* lang : {"", "fi"}) {
        SCOPED_TRACE(lang);
        std::vector<std::string> args = {"--seed", "9", "--screenshot", "next.png"};
        if (*lang) args.insert(args.end(), {"--lang", lang});
        Game next = start_game(dir, args);
        const std::string next_window = find_window(next);
        ASSERT_FALSE(next_window.empty()) << next.err();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_EQ(x11_window(next, "close"), 0);
        wait_for_end(next);
        expect_clean_end_in(next, *lang ? lang : "en");
        EXPECT_EQ(read_png_indexes(dir + "/next.png"), *lang ? finnish.screen : english.screen);
        EXPECT_EQ(kept_language(dir), "en\n");
    }
    // A headless run never reads the kept choice: the same command draws the same everywhere.
    Game headless =
        start_game(dir, {"--headless", "--keys", "none.keys", "--screenshot", "plain.png"});
    wait_for_end(headless);
    expect_clean_end(headless);
    EXPECT_EQ(read_png_indexes(dir + "/plain.png"), finnish.screen);
}

// In a watch F9 plays the record again in the other language up to where the watch stood, paused:
// the screen is the one a watch in that language shows at the same place.
TEST_F(Window, F9InAWatchShowsTheSameScreenInTheOtherLanguage) {
    const std::string dir = temp_dir("window-f9-watch");
    const StateHome home(dir + "/state");
    const std::string record =
        "seed 77\n# live keys\n0 space\n0 space\n100 down\n2000 right\n# at 9000\n"
        "9100 right\n# at 16000\n";
    write_file(dir + "/game.keys", record);
    // A watch paused at the second day's start: its screen, after F9 or in the language at once.
    const auto watch_to_day_two = [&](const std::vector<std::string>& lang, const char* paused) {
        std::vector<std::string> args = {"--watch", "game.keys"};
        args.insert(args.end(), lang.begin(), lang.end());
        Game g = start_game(dir, args);
        const std::string window = find_window(g);
        EXPECT_FALSE(window.empty()) << g.err();
        type_keys(window, "space");
        EXPECT_TRUE(title_comes_to(window, paused)) << title_of(window);
        type_keys(window, "Right");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return std::make_pair(g, window);
    };
    auto [english_watch, english_window] =
        watch_to_day_two({"--lang", "en"}, "watching 1x - paused");
    type_keys(english_window, "F12");
    const std::vector<uint8_t> english = f12_shot(screenshot_path(dir, 1));
    type_keys(english_window, "Escape");
    wait_for_end(english_watch);
    expect_clean_end_in(english_watch, "en");

    auto [g, window] = watch_to_day_two({"--lang", "fi"}, "katselu 1x - tauko");
    type_keys(window, "F12");
    const std::vector<uint8_t> finnish = f12_shot(screenshot_path(dir, 2));
    type_keys(window, "F9");
    ASSERT_TRUE(title_comes_to(window, "watching 1x - paused")) << title_of(window);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    type_keys(window, "F12");
    const std::vector<uint8_t> switched = f12_shot(screenshot_path(dir, 3));
    type_keys(window, "Escape");
    wait_for_end(g);
    expect_clean_end_in(g, "en");
    ASSERT_EQ(english.size(), 640u * 480u);
    EXPECT_NE(finnish, english);
    EXPECT_EQ(switched, english);
    EXPECT_EQ(read_file(dir + "/game.keys"), record);
}
