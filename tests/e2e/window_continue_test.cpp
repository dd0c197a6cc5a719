// Games in a window record themselves in the state folder: one closed in the middle of a day
// continues where it stopped, and one killed loses at most its last second of play.
#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "window_util.h"

namespace {

unsigned mode_of(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// The records in a state folder's porssipeli folder, by path.
std::vector<std::string> records_in(const std::string& state) {
    std::vector<std::string> paths;
    if (!file_exists(state + "/porssipeli")) return paths;
    for (const std::string& name : records_in_folder(state + "/porssipeli"))
        paths.push_back(state + "/porssipeli/" + name);
    return paths;
}

// The last progress mark of a record ("# at PASS"), or -1.
int64_t last_mark(const std::string& path) {
    const std::string text = read_file(path);
    const size_t at = text.rfind("\n# at ");
    return at == std::string::npos ? -1 : std::stoll(text.substr(at + 6));
}

// A game begun from a key script becomes a game to continue once it has taken a live key.
void take_a_live_key(Game& g) {
    const std::string window = find_window(g);
    ASSERT_FALSE(window.empty()) << g.err();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // the script has run out
    type_keys(window, "Down");
}

// A game played in the window records itself in the state folder; closed in the middle of a day
// and continued, it comes back paused and goes on from the pass where it stopped, appending to
// its record, and ends with the dump and the screen of the same keys played without stopping.
TEST_F(Window, AGameClosedMidDayContinuesWhereItStopped) {
    const std::string dir = temp_dir("window-continue");
    const std::string state = dir + "/state/deep";  // made by the game, with its parents
    const StateHome home(state);
    write_file(dir + "/start.keys", "seed 4242\n0 space\n0 space\n40 down\n300 right\n");
    Game first = start_game(dir, {"--keys", "start.keys"});
    take_a_live_key(first);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    ASSERT_EQ(x11_window(first, "close"), 0);
    wait_for_end(first);
    expect_clean_end(first);
    for (const std::string& folder : {dir + "/state", state, state + "/porssipeli"})
        EXPECT_EQ(mode_of(folder), 0700u) << folder;
    const std::vector<std::string> records = records_in(state);
    ASSERT_EQ(records.size(), 1u);
    const std::string record = records[0];
    const std::vector<std::string> closed = {"space", "space", "down", "right", "down", "esc"};
    EXPECT_EQ(recorded_keys(record), closed);
    const uint64_t stopped = last_recorded_pass(record);

    // A game running now holds its record: --continue passes it by, and it goes, never played.
    Game other = start_game(dir, {"--seed", "1"});
    ASSERT_FALSE(find_window(other).empty()) << other.err();

    Game second =
        start_game(dir, {"--continue", "--dump-state", "dump.json", "--screenshot", "screen.png"});
    const std::string window = find_window(second);
    ASSERT_FALSE(window.empty()) << second.err();
    // It comes back paused: the key that goes on is nobody's.
    for (int i = 0;
         i < 40 && command_output("xdotool getwindowname " + window) != "porssipeli - tauko\n"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(command_output("xdotool getwindowname " + window), "porssipeli - tauko\n");
    type_keys(window, "space Up Left");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    type_keys(window, "Escape");
    wait_for_end(second);
    expect_clean_end(second);
    ASSERT_EQ(x11_window(other, "close"), 0);
    wait_for_end(other);
    expect_clean_end(other);
    EXPECT_EQ(records_in(state), records);

    // The Esc of the close is gone; the new keys come from where the game stopped.
    const std::vector<std::string> played = {"space", "space", "down", "right",
                                             "down",  "up",    "left", "esc"};
    EXPECT_EQ(recorded_keys(record), played);
    const std::string text = read_file(record);
    EXPECT_EQ(text.find(std::to_string(stopped) + " esc\n"), std::string::npos) << text;
    // The old Esc is a comment now, its pass kept by a mark; the first new key comes after it.
    const size_t comment = text.find("\n# esc");
    ASSERT_NE(comment, std::string::npos) << text;
    std::istringstream after(text.substr(comment + 1));
    std::string line;
    while (std::getline(after, line) && line[0] == '#') {
    }
    EXPECT_GE(std::stoull(line), stopped) << text;
    Game same = start_game(dir, {"--headless", "--keys", record, "--dump-state", "same.json",
                                 "--screenshot", "same.png"});
    wait_for_end(same);
    expect_clean_end(same);
    EXPECT_EQ(read_file(dir + "/dump.json"), read_file(dir + "/same.json"));
    const std::vector<uint8_t> screen = read_png_indexes(dir + "/screen.png");
    ASSERT_EQ(screen.size(), 640u * 480u);
    EXPECT_EQ(screen, read_png_indexes(dir + "/same.png"));
}

// A game in the window writes a summary of itself after every progress mark, so that the list of
// past games shows it as it stood without replaying it: the date its clock showed at the end.
TEST_F(Window, TheRecordSaysWhatTheGameCameToAtEachMark) {
    const std::string dir = temp_dir("window-summary");
    const std::string state = dir + "/state";
    const StateHome home(state);
    write_file(dir + "/start.keys", "seed 4242\n0 space\n0 space\n40 down\n300 right\n");
    Game g = start_game(dir, {"--keys", "start.keys", "--dump-state", "dump.json"});
    take_a_live_key(g);
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    ASSERT_EQ(x11_window(g, "close"), 0);
    wait_for_end(g);
    expect_clean_end(g);
    const std::vector<std::string> records = records_in(state);
    ASSERT_EQ(records.size(), 1u);
    std::istringstream lines(read_file(records[0]));
    std::string line, last_summary;
    int marks = 0;
    bool after_mark = false;
    while (std::getline(lines, line)) {
        if (after_mark) {
            EXPECT_EQ(line.rfind("# summary date=", 0), 0u) << line;
            last_summary = line;
        }
        after_mark = line.rfind("# at ", 0) == 0;
        marks += after_mark;
    }
    EXPECT_GE(marks, 2);
    EXPECT_FALSE(after_mark) << "the last mark has its summary";
    // The last summary is the game as it ended.
    const nlohmann::json dump = read_json(dir + "/dump.json");
    const int day = dump["day"];
    const std::string date = std::to_string(day % 30 + 1) + "." + std::to_string(day / 30 + 1) +
                             "." + std::to_string(int(dump["year"]));
    EXPECT_EQ(last_summary.rfind("# summary date=" + date + " wealth=", 0), 0u) << last_summary;
    Game list = start_game(dir, {"--games"});
    wait_for_end(list);
    ASSERT_EQ(list.status, 0) << list.err();
    EXPECT_NE(list.out().find("  " + date + "  "), std::string::npos) << list.out();
    // Nothing was replayed: the cache, if any, knows no game.
    const std::string cache = state + "/porssipeli/summaries.cache";
    if (file_exists(cache)) {
        EXPECT_EQ(read_file(cache), "porssipeli summaries 1\n");
    }
}

// Killed, a game loses at most its last second of play: the record, with a progress mark, reaches
// its file from the window's event pump once a second, and the game continues at the last mark.
TEST_F(Window, AKilledGameKeepsItsKeysOlderThanASecond) {
    const std::string dir = temp_dir("window-killed");
    const std::string state = dir + "/state";
    const StateHome home(state);
    write_file(dir + "/start.keys", "seed 4242\n0 space\n0 space\n40 down\n300 right\n");
    Game g = start_game(dir, {"--keys", "start.keys"});
    ASSERT_FALSE(find_window(g).empty()) << g.err();
    const Clock::time_point shown = Clock::now();
    take_a_live_key(g);
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    kill(g.pid, SIGKILL);
    const double played_s = std::chrono::duration<double>(Clock::now() - shown).count();
    wait_for_end(g);
    const std::vector<std::string> records = records_in(state);
    ASSERT_EQ(records.size(), 1u);
    const std::vector<std::string> keys = {"space", "space", "down", "right", "down"};
    EXPECT_EQ(recorded_keys(records[0]), keys);
    Game continued =
        start_game(dir, {"--headless", "--continue", records[0], "--dump-state", "dump.json"});
    wait_for_end(continued);
    expect_clean_end(continued);
    // Headless, the continued game goes live at the last mark and ends there, its keys run out.
    const int64_t mark = last_mark(records[0]);
    const int64_t passes = read_json(dir + "/dump.json")["passes"];
    EXPECT_EQ(passes, mark + 1);
    // Within a second of play of the kill, at one game day (3450 passes) a second, with room for
    // a slow machine's pace.
    constexpr double kPassesPerSecond = 3450;
    EXPECT_GE(passes, (played_s - 1.0) * kPassesPerSecond * 0.8) << played_s;
    EXPECT_LE(passes, played_s * kPassesPerSecond * 1.1) << played_s;
}

// A state folder that cannot be made costs the game only its continuation: the game plays, the
// one line on stderr says why, and it ends as always.
TEST_F(Window, AGameWhoseRecordCannotBeMadePlaysWarnedInOneLine) {
    const std::string dir = temp_dir("window-no-record");
    write_file(dir + "/file", "");
    const StateHome home(dir + "/file/state");  // under a file: no folder can be made there
    Game g = start_game(dir, {"--seed", "3"});
    ASSERT_FALSE(find_window(g).empty()) << g.err();
    ASSERT_EQ(x11_window(g, "close"), 0);
    wait_for_end(g);
    expect_clean_end(g);
    const std::string warned = "porssipeli: this game cannot be continued later: ";
    EXPECT_EQ(g.err().rfind(warned, 0), 0u) << g.err();
    EXPECT_EQ(g.err().find('\n'), g.err().size() - 1) << g.err();
    EXPECT_FALSE(file_exists(dir + "/file/state"));
}

}  // namespace

namespace {

// The numbers of the games --games lists, newest first.
std::vector<std::string> listed_numbers(const std::string& dir) {
    Game list = start_game(dir, {"--games"});
    wait_for_end(list);
    EXPECT_EQ(list.status, 0) << list.err();
    std::istringstream lines(list.out());
    std::string line;
    std::vector<std::string> numbers;
    std::getline(lines, line);  // the heading
    while (std::getline(lines, line)) numbers.push_back(line.substr(0, line.find(' ')));
    return numbers;
}

// A game played in the window until it has a progress mark, then closed.
std::string played_and_closed(const std::string& dir, const std::string& state) {
    const std::vector<std::string> before = records_in(state);
    Game g = start_game(dir, {"--seed", "5"});
    const std::string window = find_window(g);
    EXPECT_FALSE(window.empty()) << g.err();
    type_keys(window, "space space Down");
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));  // a mark
    EXPECT_EQ(x11_window(g, "close"), 0);
    wait_for_end(g);
    expect_clean_end(g);
    for (const std::string& record : records_in(state))
        if (std::find(before.begin(), before.end(), record) == before.end()) return record;
    ADD_FAILURE() << "no new record";
    return "";
}

}  // namespace

// A game gets its number when its record is made, after the records from before, and keeps it
// through its end, a continue that makes it the newest, a window that came and went on its title
// screen and the removal of another; --remove N removes that game and no other.
TEST_F(Window, AGameKeepsItsNumberFromItsStartToItsRemoval) {
    const std::string dir = temp_dir("window-numbers");
    const std::string state = dir + "/state";
    const StateHome home(state);
    ASSERT_EQ(mkdir(state.c_str(), 0700), 0);
    ASSERT_EQ(mkdir((state + "/porssipeli").c_str(), 0700), 0);
    write_file(state + "/porssipeli/game-2020-01-01_10-00-00.keys", kClosedMidDayRecord);
    const std::string first = played_and_closed(dir, state);
    EXPECT_EQ(listed_numbers(dir), (std::vector<std::string>{"2", "1"}));
    // A window that came and went on its title screens leaves no game; its number is not given
    // again.
    Game on_title = start_game(dir, {"--seed", "6"});
    ASSERT_FALSE(find_window(on_title).empty()) << on_title.err();
    ASSERT_EQ(x11_window(on_title, "close"), 0);
    wait_for_end(on_title);
    expect_clean_end(on_title);
    EXPECT_EQ(listed_numbers(dir), (std::vector<std::string>{"2", "1"}));
    const std::string second = played_and_closed(dir, state);
    EXPECT_EQ(listed_numbers(dir), (std::vector<std::string>{"4", "2", "1"}));
    // Continued, game 2 is the newest, and still game 2.
    Game continued = start_game(dir, {"--continue", "--game", "2"});
    const std::string window = find_window(continued);
    ASSERT_FALSE(window.empty()) << continued.err();
    type_keys(window, "space Up Escape");
    wait_for_end(continued);
    expect_clean_end(continued);
    EXPECT_EQ(listed_numbers(dir), (std::vector<std::string>{"2", "4", "1"}));
    Game removed = start_game(dir, {"--games", "--remove", "4"});
    wait_for_end(removed);
    EXPECT_EQ(removed.status, 0) << removed.err();
    EXPECT_EQ(removed.out().rfind("removed game 4 (started ", 0), 0u) << removed.out();
    EXPECT_NE(removed.out().find("): " + second + "\n"), std::string::npos) << removed.out();
    EXPECT_FALSE(file_exists(second));
    EXPECT_TRUE(file_exists(first));
    EXPECT_EQ(listed_numbers(dir), (std::vector<std::string>{"2", "1"}));
}
