// Watching a record in the window (--watch): the watcher's keys (the speed, the pause, a day
// ahead and back, Esc) drive the watch and the game's keys never reach the game; the end holds
// under its sign; the dump and the screenshot are those of the record's headless replay, the
// record is left as it was, unlocked, and nothing is written in the state folder.
#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "shell/overlays.h"
#include "window_util.h"

namespace {

struct Replayed {
    std::string dump;
    std::vector<uint8_t> screen;
};

// The record played as --headless --keys plays it.
Replayed headless_replay(const std::string& dir, const std::string& record) {
    Game same = start_game(dir, {"--headless", "--keys", record, "--dump-state", "same.json",
                                 "--screenshot", "same.png"});
    wait_for_end(same);
    expect_clean_end(same);
    return {read_file(dir + "/same.json"), read_png_indexes(dir + "/same.png")};
}

// A record of a window's game: keys, progress marks and its final Esc, some eleven game days.
constexpr const char* kRecordWithEsc =
    "seed 4242\n# live keys\n0 space\n0 space\n40 down\n300 right\n# at 3000\n5000 minus\n"
    "9000 right\n# at 20000\n30000 up\n# at 37000\n38000 esc\n# at 38000\n";

TEST_F(Window, AWatchRunsAtTheWatchersSpeedAndEndsOnTheHeadlessReplaysDumpAndScreen) {
    const std::string dir = temp_dir("window-watch");
    const StateHome home(dir + "/state");
    write_file(dir + "/game.keys", kRecordWithEsc);
    Game g = start_game(
        dir, {"--watch", "game.keys", "--dump-state", "dump.json", "--screenshot", "screen.png"});
    const std::string window = find_window(g);
    ASSERT_FALSE(window.empty()) << g.err();
    EXPECT_TRUE(title_comes_to(window, "porssipeli - katselu 1x - ")) << title_of(window);
    // The record is not locked: it can be continued beside the watch.
    Game beside = start_game(dir, {"--headless", "--continue", "game.keys"});
    wait_for_end(beside);
    expect_clean_end(beside);
    // "-" doubles the speed, "+" halves it.
    type_keys(window, "minus minus minus plus");
    EXPECT_TRUE(title_comes_to(window, "porssipeli - katselu 4x - ")) << title_of(window);
    // The game's keys, "q" and Enter among them, go nowhere; then on at 64 times the pace.
    type_keys(window, "Down Up Right Left k e q Return space space minus minus minus minus");
    ASSERT_TRUE(title_comes_to(window, "porssipeli - katselu 64x - loppu - ")) << title_of(window);
    // The watched game's own last screen, under the sign: F12 shoots the game's screen alone.
    type_keys(window, "F12");
    const std::vector<uint8_t> watched = f12_shot(screenshot_path(dir, 1));
    type_keys(window, "Escape");
    wait_for_end(g);
    expect_clean_end(g);

    const Replayed replay = headless_replay(dir, "game.keys");
    EXPECT_EQ(read_json(dir + "/same.json")["end"], "esc");
    EXPECT_EQ(read_file(dir + "/dump.json"), replay.dump);
    ASSERT_EQ(replay.screen.size(), 640u * 480u);
    EXPECT_EQ(read_png_indexes(dir + "/screen.png"), replay.screen);
    // Had a live key reached the game, its last screen would be another.
    EXPECT_EQ(watched, replay.screen);
    EXPECT_EQ(read_file(dir + "/game.keys"), kRecordWithEsc);
    EXPECT_FALSE(file_exists(dir + "/state/porssipeli"));
}

// A record cut off without its Esc (a crash), its last mark after its last key: the watch ends
// at the mark; its files are those of the headless replay, whose keys run out after the last key.
// Paused, Right goes a day ahead and Left a day back; Left then Right shows the same screen.
TEST_F(Window, LeftThenRightShowsTheSameScreenAndARecordWithoutEscEndsAsItsReplay) {
    const std::string dir = temp_dir("window-watch-days");
    const StateHome home(dir + "/state");
    const std::string record =
        "seed 77\n# live keys\n0 space\n0 space\n100 down\n2000 right\n# at 9000\n"
        "9100 right\n# at 16000\n";
    write_file(dir + "/game.keys", record);
    Game g = start_game(
        dir, {"--watch", "game.keys", "--dump-state", "dump.json", "--screenshot", "screen.png"});
    const std::string window = find_window(g);
    ASSERT_FALSE(window.empty()) << g.err();
    type_keys(window, "space");
    ASSERT_TRUE(title_comes_to(window, "katselu 1x - tauko - 1.1.2000")) << title_of(window);
    type_keys(window, "Right");
    ASSERT_TRUE(title_comes_to(window, "tauko - 2.1.2000")) << title_of(window);
    type_keys(window, "F12");
    const std::vector<uint8_t> before = f12_shot(screenshot_path(dir, 1));
    type_keys(window, "Right");
    ASSERT_TRUE(title_comes_to(window, "tauko - 3.1.2000")) << title_of(window);
    type_keys(window, "F12");
    const std::vector<uint8_t> next_day = f12_shot(screenshot_path(dir, 2));
    type_keys(window, "Left");
    ASSERT_TRUE(title_comes_to(window, "tauko - 2.1.2000")) << title_of(window);
    type_keys(window, "F12");
    const std::vector<uint8_t> back = f12_shot(screenshot_path(dir, 3));
    type_keys(window, "Left Right");
    ASSERT_TRUE(title_comes_to(window, "tauko - 2.1.2000")) << title_of(window);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    type_keys(window, "F12");
    const std::vector<uint8_t> again = f12_shot(screenshot_path(dir, 4));
    ASSERT_EQ(before.size(), 640u * 480u);
    EXPECT_NE(before, next_day);
    EXPECT_EQ(back, before);
    EXPECT_EQ(again, before);
    // On to the end, past the last key to the last mark.
    type_keys(window, "minus minus minus minus minus minus space");
    ASSERT_TRUE(title_comes_to(window, "loppu - 5.1.2000")) << title_of(window);
    type_keys(window, "Escape");
    wait_for_end(g);
    expect_clean_end(g);

    const Replayed replay = headless_replay(dir, "game.keys");
    const nlohmann::json dump = read_json(dir + "/same.json");
    EXPECT_EQ(dump["end"], "keys-exhausted");
    EXPECT_EQ(dump["passes"], 9102);
    EXPECT_EQ(read_file(dir + "/dump.json"), replay.dump);
    EXPECT_EQ(read_png_indexes(dir + "/screen.png"), replay.screen);
    EXPECT_EQ(read_file(dir + "/game.keys"), record);
    EXPECT_FALSE(file_exists(dir + "/state/porssipeli"));
}

// A record of a won game, its winner's box closed by its q: the watch ends on the box, and the
// files are the replay's, the winner's among them. Seed 450 wins soonest of those tried: 2,666
// days at 50 passes a day.
TEST_F(Window, AWonGamesWatchEndsOnTheWinnersBox) {
    const std::string dir = temp_dir("window-watch-won");
    std::string record = "seed 450\n# live keys\n0 space\n0 space\n";
    for (int pass = 2; pass < 36; ++pass) record += std::to_string(pass) + " minus\n";
    record += "1000000 q\n";  // the box's read takes it at once
    write_file(dir + "/game.keys", record);
    Game g = start_game(
        dir, {"--watch", "game.keys", "--dump-state", "dump.json", "--screenshot", "screen.png"});
    const std::string window = find_window(g);
    ASSERT_FALSE(window.empty()) << g.err();
    type_keys(window, "minus minus minus minus minus minus");
    for (int i = 0; i < 12 && title_of(window).find("loppu") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_TRUE(title_comes_to(window, "katselu 64x - loppu - ")) << title_of(window);
    type_keys(window, "F12");
    const std::vector<uint8_t> watched = f12_shot(screenshot_path(dir, 1));
    type_keys(window, "Escape");
    wait_for_end(g);
    expect_clean_end(g);

    const Replayed replay = headless_replay(dir, "game.keys");
    const nlohmann::json dump = read_json(dir + "/same.json");
    EXPECT_EQ(dump["end"], "winner");
    EXPECT_EQ(read_file(dir + "/dump.json"), replay.dump);
    EXPECT_EQ(read_png_indexes(dir + "/screen.png"), replay.screen);
    EXPECT_EQ(watched, replay.screen);
    // The end sign lies over the box's key line, whose q does nothing in a watch: every white
    // pixel of the box's lower part (the line's letters) is under it.
    ASSERT_EQ(watched.size(), 640u * 480u);
    int line = 0, uncovered = 0;
    for (int y = 330; y < 398; ++y) {
        for (int x = 24; x < 340; ++x) {
            if (watched[static_cast<size_t>(y) * 640 + x] != 15) continue;
            ++line;
            uncovered += x < kRecordEndArea.left || x > kRecordEndArea.right ||
                         y < kRecordEndArea.top || y > kRecordEndArea.bottom;
        }
    }
    EXPECT_GT(line, 0);
    EXPECT_EQ(uncovered, 0);
}

// Closing the window or a signal ends a watch as Esc does, the farewell printed and the files
// those of the record's replay all the same.
TEST_F(Window, AClosedOrSignalledWatchEndsWithTheReplaysFiles) {
    for (const bool by_signal : {false, true}) {
        SCOPED_TRACE(by_signal ? "SIGTERM" : "close");
        const std::string dir = temp_dir("window-watch-close");
        write_file(dir + "/game.keys", kRecordWithEsc);
        Game g = start_game(dir, {"--watch", "game.keys", "--dump-state", "dump.json"});
        ASSERT_FALSE(find_window(g).empty()) << g.err();
        if (by_signal)
            ASSERT_EQ(kill(g.pid, SIGTERM), 0);
        else
            ASSERT_EQ(x11_window(g, "close"), 0);
        wait_for_end(g);
        expect_clean_end(g);
        EXPECT_EQ(read_file(dir + "/dump.json"), headless_replay(dir, "game.keys").dump);
    }
}

// A watch in English: the title bar in English words, and the files those of the headless
// replay in English, the English farewell after them.
TEST_F(Window, AWatchInEnglishIsTheEnglishReplay) {
    const std::string dir = temp_dir("window-watch-english");
    write_file(dir + "/game.keys", kRecordWithEsc);
    Game g = start_game(dir, {"--watch", "game.keys", "--lang", "en", "--dump-state", "dump.json"});
    const std::string window = find_window(g);
    ASSERT_FALSE(window.empty()) << g.err();
    EXPECT_TRUE(title_comes_to(window, "porssipeli - watching 1x")) << title_of(window);
    ASSERT_EQ(x11_window(g, "close"), 0);
    wait_for_end(g);
    ASSERT_TRUE(g.status.has_value()) << g.ending() << "\n" << g.err();
    EXPECT_EQ(*g.status, 0) << g.err();
    EXPECT_EQ(g.out().find("Game by: "), 0u) << g.out();
    Game same = start_game(
        dir, {"--headless", "--keys", "game.keys", "--lang", "en", "--dump-state", "same.json"});
    wait_for_end(same);
    ASSERT_TRUE(same.status.has_value());
    EXPECT_EQ(*same.status, 0) << same.err();
    EXPECT_EQ(read_file(dir + "/dump.json"), read_file(dir + "/same.json"));
    // The English words, not the Finnish ones.
    const nlohmann::json finnish = nlohmann::json::parse(headless_replay(dir, "game.keys").dump);
    EXPECT_NE(read_json(dir + "/dump.json")["industry_name"], finnish["industry_name"]);
}

// --watch --game N watches game N of the state folder's list as --watch FILE watches its file,
// the record left as it was; a number that names no game is refused before any window opens.
TEST_F(Window, GameNOfTheListIsWatchedAsItsFileIs) {
    const std::string dir = temp_dir("window-watch-game");
    const StateHome home(dir + "/state");
    const std::string folder = dir + "/state/porssipeli";
    ASSERT_EQ(mkdir((dir + "/state").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string record = folder + "/game-2026-01-02_09-00-00.keys";
    write_file(record, kRecordWithEsc);
    Game g = start_game(dir, {"--watch", "--game", "1", "--dump-state", "dump.json"});
    ASSERT_FALSE(find_window(g).empty()) << g.err();
    type_keys(find_window(g), "Escape");
    wait_for_end(g);
    expect_clean_end(g);
    write_file(dir + "/game.keys", kRecordWithEsc);
    EXPECT_EQ(read_file(dir + "/dump.json"), headless_replay(dir, "game.keys").dump);
    EXPECT_EQ(read_file(record), kRecordWithEsc);
    // The watch wrote nothing in the folder: not even the number it found the game by.
    EXPECT_EQ(list_dir(folder), std::vector<std::string>{"game-2026-01-02_09-00-00.keys"});

    Game none = start_game(dir, {"--watch", "--game", "2"});
    wait_for_end(none);
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.err(),
              "porssipeli: no game 2: no game has that number (porssipeli --games lists them)\n");
}

// A headless --max-days record, keys to its first day only, watched with the same --max-days:
// the watch plays on past its last key to that day, as --keys does, and holds there on the whole
// screen of the headless replay; its files are that replay's.
TEST_F(Window, AWatchWithMaxDaysEndsWhereKeysWithMaxDaysEnds) {
    const std::string dir = temp_dir("window-watch-max-days");
    const StateHome home(dir + "/state");
    const std::string keys = "seed 4\n0 space\n0 space\n400 down\n";
    write_file(dir + "/in.keys", keys);
    Game recorded =
        start_game(dir, {"--headless", "--keys", "in.keys", "--max-days", "3", "--record",
                         "rec.keys", "--dump-state", "same.json", "--screenshot", "same.png"});
    wait_for_end(recorded);
    expect_clean_end(recorded);
    ASSERT_EQ(read_file(dir + "/rec.keys"), keys);  // a headless record keeps its bytes
    Game g =
        start_game(dir, {"--watch", "rec.keys", "--max-days", "3", "--dump-state", "dump.json"});
    const std::string window = find_window(g);
    ASSERT_FALSE(window.empty()) << g.err();
    type_keys(window, "minus minus minus minus minus minus");
    ASSERT_TRUE(title_comes_to(window, "loppu - 4.1.2000")) << title_of(window);
    type_keys(window, "F12");
    const std::vector<uint8_t> held = f12_shot(screenshot_path(dir, 1));
    type_keys(window, "Escape");
    wait_for_end(g);
    expect_clean_end(g);
    EXPECT_EQ(read_json(dir + "/same.json")["end"], "max-days");
    EXPECT_EQ(read_file(dir + "/dump.json"), read_file(dir + "/same.json"));
    EXPECT_EQ(held, read_png_indexes(dir + "/same.png"));

    // Without --max-days the watch holds where the keys ran out, in play: the whole screen of
    // the replay whose keys ran out there, never one half drawn.
    Game short_watch = start_game(dir, {"--watch", "rec.keys"});
    const std::string short_window = find_window(short_watch);
    ASSERT_FALSE(short_window.empty()) << short_watch.err();
    ASSERT_TRUE(title_comes_to(short_window, "loppu - 1.1.2000")) << title_of(short_window);
    type_keys(short_window, "F12");
    const std::vector<uint8_t> short_held = f12_shot(screenshot_path(dir, 2));
    type_keys(short_window, "Escape");
    wait_for_end(short_watch);
    expect_clean_end(short_watch);
    const Replayed replay = headless_replay(dir, "rec.keys");
    EXPECT_EQ(read_json(dir + "/same.json")["end"], "keys-exhausted");
    EXPECT_EQ(short_held, replay.screen);
}

}  // namespace
