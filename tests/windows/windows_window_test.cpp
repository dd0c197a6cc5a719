// The Windows build's window under wine, on an X server of the test's own (Xvfb): the title
// screen shows the headless run's pixels (grabbed with F12 into the Pictures folder), F12 saves
// into a Pictures folder on a network share, closing the window prints the farewell, a key script
// played in the window ends on the headless dump, a closed game continues on the day it was closed,
// a record being played is locked against a second writer while a reader still reads it, and the
// list of past games shows, continues and removes games as the native program does. The GUI
// program's message boxes (porssipeli.exe) are not tried: under a headless wine nobody could press
// their button.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/e2e_util.h"
#include "support/x_server.h"
#include "windows/wine_run.h"

namespace fs = std::filesystem;

namespace {

std::unique_ptr<XServer> g_server;

class WineWindow : public testing::Test {
  protected:
    static void SetUpTestSuite() { g_server = std::make_unique<XServer>(); }
    // The prefix's wine server and desktop go with the display they were started on.
    static void TearDownTestSuite() {
        native_output(std::string("WINEPREFIX='") + kWindowPrefix + "' wineserver -k 2>/dev/null");
        g_server.reset();
    }
    void SetUp() override {
        ASSERT_FALSE(g_server->display().empty()) << "Xvfb did not start";
        SKIP_WITHOUT_WINE(windowed({}, ""));
    }

    // A run of the window prefix, on the test program's display.
    static WineRun windowed(std::vector<std::string> args, const std::string& dir) {
        WineRun run;
        run.prefix = kWindowPrefix;
        run.args = std::move(args);
        run.dir = dir;
        run.display = g_server->display();
        return run;
    }
    // The prefix's Pictures folder set to dir/Pictures (Z: is the root of the native file
    // system), so that F12 saves there and never into the home that the prefix was made in; the
    // folder of the screenshots, natively.
    static std::string pictures_in(const std::string& dir) {
        std::string windows_dir = "Z:" + dir + "\\Pictures";
        for (char& c : windows_dir)
            if (c == '/') c = '\\';
        set_pictures(windows_dir);
        return dir + "/Pictures/porssipeli";
    }
    // The prefix's Pictures folder set to \\porssipeli-server\share\Pictures, the share mapped to
    // dir/share (wine's dosdevices/unc); the folder of the screenshots, natively.
    static std::string pictures_on_a_share(const std::string& dir) {
        const fs::path server = fs::path(kWindowPrefix) / "dosdevices/unc/porssipeli-server";
        fs::create_directories(server);
        fs::create_directories(dir + "/share");
        fs::remove(server / "share");
        fs::create_directory_symlink(dir + "/share", server / "share");
        set_pictures("\\\\porssipeli-server\\share\\Pictures");
        return dir + "/share/Pictures/porssipeli";
    }
    static void set_pictures(const std::string& windows_dir) {
        native_output(std::string("WINEPREFIX='") + kWindowPrefix +
                      "' WINEDEBUG=-all wine reg add 'HKCU\\Software\\Microsoft\\Windows\\"
                      "CurrentVersion\\Explorer\\User Shell Folders' /v 'My Pictures' /t "
                      "REG_EXPAND_SZ /d '" +
                      windows_dir + "' /f >/dev/null 2>&1");
    }
    std::string x(const std::string& command) {
        return native_output("DISPLAY=" + g_server->display() + " " + command + " 2>/dev/null");
    }
    // The game's visible window, once it is there; empty when it never came.
    std::string find_window(WineGame& game) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            std::istringstream ids(x("xdotool search --onlyvisible --name porssipeli"));
            std::string id;
            if (ids >> id) return id;
            if (wine_ended(game)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return "";
    }
    void type_keys(const std::string& window, const std::string& keys) {
        x("xdotool windowfocus --sync " + window);
        x("xdotool key --delay 80 " + keys);
    }
    // Closes the window as a window manager's close button does.
    void close_window(const std::string& window) {
        const std::string pid = x("xdotool getwindowpid " + window);
        ASSERT_FALSE(pid.empty());
        x(std::string("'") + X11_WINDOW_BINARY + "' close " + pid);
    }
};

bool wait_for_file(const std::string& path, int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
        if (fs::exists(path) && fs::file_size(path) > 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// The records of the wine prefix's state folder that begin "seed SEED": one test's own games
// (the tests share the prefix, and each uses seeds of its own).
std::vector<std::string> records_of_seed(int seed) {
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& user : fs::directory_iterator(fs::path(kWindowPrefix) / "drive_c/users", ec)) {
        const fs::path folder = user.path() / "AppData/Local/porssipeli";
        std::error_code none;
        for (const auto& entry : fs::directory_iterator(folder, none)) {
            const std::string text = read_file(entry.path().string());
            if (text.rfind("seed " + std::to_string(seed) + "\n", 0) == 0)
                found.push_back(entry.path().string());
        }
    }
    return found;
}

void remove_records_of_seed(int seed) {
    for (const std::string& path : records_of_seed(seed)) fs::remove(path);
}

TEST_F(WineWindow, TheTitleScreenShowsTheHeadlessPixelsAndAClosePrintsTheFarewell) {
    const std::string dir = temp_dir("wine-title");
    const std::string shots = pictures_in(dir);
    WineGame game = start_wine(windowed({"--seed", "3101"}, dir));
    const std::string window = find_window(game);
    ASSERT_FALSE(window.empty()) << read_file(dir + "/err");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the title drawn
    type_keys(window, "F12");
    ASSERT_TRUE(wait_for_file(shots + "/porssipeli-001.png", 20)) << read_file(dir + "/err");
    close_window(window);
    ASSERT_TRUE(wait_wine(game, 60));
    EXPECT_EQ(game.status, 0);
    EXPECT_EQ(read_file(dir + "/out"), kFarewell);
    // A windowed game ended on its title screen leaves no record.
    EXPECT_TRUE(records_of_seed(3101).empty());

    WineRun headless = windowed({"--headless", "--seed", "3101", "--screenshot", "title.png"}, dir);
    ASSERT_EQ(run_wine(headless).status, 0);
    const std::vector<uint8_t> shown = read_png_indexes(shots + "/porssipeli-001.png");
    ASSERT_EQ(shown.size(), 640u * 480u);
    EXPECT_TRUE(shown == read_png_indexes(dir + "/title.png"));
}

// A Pictures folder on a network share: the known folder's path, its folders made below the
// share and the file made new there. (Wine shows a share's server as a folder, which Windows
// does not: that only the folders below the share are made is held in the host's tests.)
TEST_F(WineWindow, F12SavesIntoAPicturesFolderOnANetworkShare) {
    const std::string dir = temp_dir("wine-share");
    const std::string shots = pictures_on_a_share(dir);
    WineGame game = start_wine(windowed({"--seed", "3104"}, dir));
    const std::string window = find_window(game);
    ASSERT_FALSE(window.empty()) << read_file(dir + "/err");
    type_keys(window, "F12");
    EXPECT_TRUE(wait_for_file(shots + "/porssipeli-001.png", 20)) << read_file(dir + "/err");
    close_window(window);
    ASSERT_TRUE(wait_wine(game, 60));
    EXPECT_EQ(game.status, 0);
    EXPECT_EQ(read_png_indexes(shots + "/porssipeli-001.png").size(), 640u * 480u);
}

TEST_F(WineWindow, AKeyScriptPlayedInTheWindowEndsOnTheHeadlessDump) {
    const std::string dir = temp_dir("wine-script");
    const std::string golden = std::string(PORSSIPELI_GOLDEN_DIR) + "/quiet_start";
    write_file(dir + "/keys", read_file(golden + ".keys"));
    WineGame game = start_wine(windowed(
        {"--keys", "keys", "--max-days", "3", "--dump-state", "dump.json", "--record", "rec"},
        dir));
    ASSERT_TRUE(wait_wine(game, 90)) << read_file(dir + "/err");
    EXPECT_EQ(game.status, 0) << read_file(dir + "/err");
    EXPECT_TRUE(read_file(dir + "/dump.json") == read_file(golden + ".dump.json"));
}

TEST_F(WineWindow, AClosedGameContinuesOnTheDayItWasClosed) {
    const int seed = 3102;
    remove_records_of_seed(seed);
    const std::string dir = temp_dir("wine-continue");
    WineGame game =
        start_wine(windowed({"--seed", std::to_string(seed), "--dump-state", "closed.json"}, dir));
    const std::string window = find_window(game);
    ASSERT_FALSE(window.empty()) << read_file(dir + "/err");
    type_keys(window, "space space");
    std::this_thread::sleep_for(std::chrono::seconds(3));  // some days of play
    close_window(window);
    ASSERT_TRUE(wait_wine(game, 60));
    ASSERT_EQ(game.status, 0) << read_file(dir + "/err");
    const nlohmann::json closed = read_json(dir + "/closed.json");
    EXPECT_EQ(closed["end"], "closed");
    EXPECT_GT(closed["days_run"], 0);
    const std::vector<std::string> records = records_of_seed(seed);
    ASSERT_EQ(records.size(), 1u);

    const WineRun again = windowed(
        {"--continue", "Z:" + records[0], "--headless", "--dump-state", "again.json"}, dir);
    const RunResult r = run_wine(again);
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json continued = read_json(dir + "/again.json");
    EXPECT_EQ(continued["year"], closed["year"]);
    EXPECT_EQ(continued["day"], closed["day"]);
    EXPECT_EQ(continued["company_price"], closed["company_price"]);
    remove_records_of_seed(seed);
}

TEST_F(WineWindow, ARecordBeingPlayedIsLockedAgainstASecondWriterButRead) {
    const int seed = 3103;
    remove_records_of_seed(seed);
    const std::string dir = temp_dir("wine-lock");
    WineGame game = start_wine(windowed({"--seed", std::to_string(seed)}, dir));
    const std::string window = find_window(game);
    ASSERT_FALSE(window.empty()) << read_file(dir + "/err");
    type_keys(window, "space space");
    std::this_thread::sleep_for(std::chrono::seconds(2));  // a flush of the record
    const std::vector<std::string> records = records_of_seed(seed);
    ASSERT_EQ(records.size(), 1u);
    const std::string record = "Z:" + records[0];

    WineRun second = windowed({}, dir);
    // A second window to continue it: refused before it plays.
    second.args = {"--continue", record};
    const RunResult writer = run_wine(second);
    EXPECT_EQ(writer.status, 2);
    EXPECT_NE(writer.err.find("this game is being played in another window"), std::string::npos)
        << writer.err;
    // The lock is far past the record's bytes: a reader reads them all.
    second.args = {"--keys", record, "--headless", "--max-days", "0", "--dump-state", "r.json"};
    const RunResult reader = run_wine(second);
    EXPECT_EQ(reader.status, 0) << reader.err;
    EXPECT_EQ(read_json(dir + "/r.json")["seed"], seed);

    // The search for the newest game to continue reads the lock and passes the game by.
    second.args = {"--continue", "--headless", "--dump-state", "newest.json"};
    const RunResult newest = run_wine(second);
    if (newest.status == 0)
        EXPECT_NE(read_json(dir + "/newest.json")["seed"], seed);
    else
        EXPECT_EQ(newest.status, 2) << newest.err;

    close_window(window);
    ASSERT_TRUE(wait_wine(game, 60));
    EXPECT_EQ(game.status, 0);
    // Closed, the game is free to continue.
    second.args = {"--continue", record, "--headless", "--dump-state", "c.json"};
    const RunResult after = run_wine(second);
    EXPECT_EQ(after.status, 0) << after.err;
    remove_records_of_seed(seed);
}

// The window prefix's state folder (its user's, not Public's), made when missing.
std::string prefix_state_folder() {
    std::error_code ec;
    for (const auto& user : fs::directory_iterator(fs::path(kWindowPrefix) / "drive_c/users", ec)) {
        if (user.path().filename() == "Public" || !fs::exists(user.path() / "AppData/Local"))
            continue;
        const fs::path folder = user.path() / "AppData/Local/porssipeli";
        fs::create_directories(folder);
        return folder.string();
    }
    return "";
}

// The row of the --games table whose game began at `began` ("YYYY-MM-DD HH:MM"): its words.
std::vector<std::string> row_of(const std::string& table, const std::string& began) {
    std::istringstream lines(table);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("  " + began + "  ") == std::string::npos) continue;
        std::istringstream words(line);
        std::vector<std::string> row;
        for (std::string word; words >> word;) row.push_back(word);
        return row;
    }
    return {};
}

TEST_F(WineWindow, PastGamesAreListedContinuedAndRemovedAsNatively) {
    for (const int seed : {3104, 3105, 3106}) remove_records_of_seed(seed);
    const std::string folder = prefix_state_folder();
    ASSERT_FALSE(folder.empty());
    const std::string dir = temp_dir("wine-games");
    const std::string native_home = dir + "/native";
    fs::create_directories(native_home + "/porssipeli");
    fs::permissions(native_home, fs::perms::owner_all);
    fs::permissions(native_home + "/porssipeli", fs::perms::owner_all);
    // One record without a summary line (replayed, and its summary cached), one with.
    const std::string unsummed = "game-2001-01-01_10-00-00.keys";
    const std::string summed = "game-2001-01-02_10-00-00.keys";
    const std::pair<std::string, std::string> records[] = {
        {unsummed,
         "seed 3104\n0 space\n0 space\n# at 0\n40 down\n300 right\n# at 3450\n5300 esc\n"
         "# at 5300\n"},
        {summed,
         "seed 3105\n0 space\n0 space\n# at 0\n# summary date=3.1.2000 wealth=99550 place=9 "
         "winner=\"\xC3\x84ij\xC3\xA4\"\n"},
    };
    for (const auto& [name, text] : records) {
        write_file(folder + "/" + name, text);
        write_file(native_home + "/porssipeli/" + name, text);
    }
    const StateHome native_state(native_home);
    const RunResult native = run_porssipeli({"--games"});
    ASSERT_EQ(native.status, 0) << native.err;
    WineRun list = windowed({"--games"}, dir);
    const RunResult listed = run_wine(list);
    ASSERT_EQ(listed.status, 0) << listed.err;
    for (const char* began : {"2001-01-01 10:00", "2001-01-02 10:00"}) {
        std::vector<std::string> want = row_of(native.out, began);
        std::vector<std::string> got = row_of(listed.out, began);
        ASSERT_GE(want.size(), 9u) << native.out;
        ASSERT_EQ(got.size(), want.size()) << listed.out;
        // All but the number and the time last played.
        EXPECT_TRUE(std::equal(got.begin() + 5, got.end(), want.begin() + 5)) << listed.out;
    }
    EXPECT_NE(row_of(listed.out, "2001-01-02 10:00").back(), "no") << "the winner's name";
    EXPECT_NE(read_file(folder + "/summaries.cache").find(unsummed + " "), std::string::npos);

    // Game N continues as the record named by its path does natively.
    const std::string number = row_of(listed.out, "2001-01-01 10:00")[0];
    WineRun go_on =
        windowed({"--continue", "--game", number, "--headless", "--dump-state", "game.json"}, dir);
    ASSERT_EQ(run_wine(go_on).status, 0);
    const RunResult same = run_porssipeli({"--continue", native_home + "/porssipeli/" + unsummed,
                                           "--headless", "--dump-state", dir + "/native.json"});
    ASSERT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(read_file(dir + "/game.json"), read_file(dir + "/native.json"));

    // A game in the window writes its summaries, and cannot be removed while it plays.
    WineGame game = start_wine(windowed({"--seed", "3106"}, dir));
    const std::string window = find_window(game);
    ASSERT_FALSE(window.empty()) << read_file(dir + "/err");
    type_keys(window, "space space");
    std::this_thread::sleep_for(std::chrono::seconds(2));  // a flush of the record
    const std::vector<std::string> playing = records_of_seed(3106);
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_NE(read_file(playing[0]).find("\n# summary date="), std::string::npos);
    const std::string name = fs::path(playing[0]).filename().string();
    const std::string began =
        name.substr(5, 10) + " " + name.substr(16, 2) + ":" + name.substr(19, 2);
    const std::string held = row_of(run_wine(list).out, began).at(0);
    WineRun remove = windowed({"--games", "--remove", held}, dir);
    const RunResult refused = run_wine(remove);
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find(": not removed: this game is being played in another window"),
              std::string::npos)
        << refused.err;
    EXPECT_TRUE(fs::exists(playing[0]));
    close_window(window);
    ASSERT_TRUE(wait_wine(game, 60));

    // Removed, one at a time, each by its number of the list as it stands.
    for (const std::string& gone : {playing[0], folder + "/" + unsummed, folder + "/" + summed}) {
        const std::string file = fs::path(gone).filename().string();
        const std::string at =
            file.substr(5, 10) + " " + file.substr(16, 2) + ":" + file.substr(19, 2);
        const std::vector<std::string> row = row_of(run_wine(list).out, at);
        ASSERT_FALSE(row.empty()) << file;
        remove.args = {"--games", "--remove", row[0]};
        const RunResult removed = run_wine(remove);
        EXPECT_EQ(removed.status, 0) << removed.err;
        EXPECT_NE(removed.out.find("removed game " + row[0] + " (started "), std::string::npos)
            << removed.out;
        EXPECT_FALSE(fs::exists(gone)) << file;
    }
    fs::remove(folder + "/summaries.cache");
}

}  // namespace
