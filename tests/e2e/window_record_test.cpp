// The record of a game in the window under faults: a continue started as the window playing the
// game closes loses nothing; a kill in the unseen replay changes nothing; a game won after a
// continue replays to its win; a state folder open to others, or a full disk, costs only the
// continuation; a game from a key script is no game to continue until it takes a live key; and
// F12 makes one screenshot a press, however fast.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "window_util.h"

namespace {

// A state folder of the test's, made as the game makes it; its porssipeli folder's path.
std::string state_folder_in(const std::string& state, unsigned mode = 0700) {
    const std::string folder = state + "/porssipeli";
    mkdir(state.c_str(), 0700);
    mkdir(folder.c_str(), 0700);
    chmod(folder.c_str(), mode);
    return folder;
}

// A continued game comes back paused: the key that goes on is nobody's.
void go_on(const std::string& window) { type_keys(window, "space"); }

int64_t last_mark(const std::string& path) {
    const std::string text = read_file(path);
    const size_t at = text.rfind("\n# at ");
    return at == std::string::npos ? -1 : std::stoll(text.substr(at + 6));
}

// A headless continue of the record: its exit status, its dump's passes.
std::pair<int, int64_t> continue_headless(const std::string& dir, const std::string& record) {
    Game g = start_game(dir, {"--headless", "--continue", record, "--dump-state", "race.json"});
    wait_for_end(g);
    const int status = g.status.value_or(-1);
    return {status, status == 0 ? int64_t(read_json(dir + "/race.json")["passes"]) : -1};
}

// The race of a window closing and a continue of its game starting at once: the second either
// is refused (the first still holds the record) or reads it whole, the first's last key and its
// Esc in it; nothing is lost, both exit cleanly.
void race_once(const std::string& dir) {
    const std::string record = dir + "/game.keys";
    write_file(record, kClosedMidDayRecord);
    Game first = start_game(dir, {"--continue", "game.keys"});
    const std::string window = find_window(first);
    ASSERT_FALSE(window.empty()) << first.err();
    type_keys(window, "space Down");
    ASSERT_EQ(x11_window(first, "close"), 0);
    Game second = start_game(dir + "/second", {"--continue", record});
    wait_for_end(first);
    expect_clean_end(first);
    const std::string second_window = find_window(second);
    std::vector<std::string> keys = {"space", "space", "down", "right", "down"};
    if (second_window.empty()) {
        wait_for_end(second);
        EXPECT_EQ(second.status, 2) << second.ending() << "\n" << second.err();
        EXPECT_NE(second.err().find("being played in another window"), std::string::npos)
            << second.err();
    } else {
        type_keys(second_window, "space Up");
        ASSERT_EQ(x11_window(second, "close"), 0);
        wait_for_end(second);
        expect_clean_end(second);
        keys.push_back("up");
    }
    keys.push_back("esc");
    EXPECT_EQ(recorded_keys(record), keys) << read_file(record);
    EXPECT_EQ(continue_headless(dir, record).first, 0);
}

TEST_F(Window, AContinueStartedAsItsWindowClosesLosesNothing) {
    const std::string dir = temp_dir("window-race");
    ASSERT_EQ(mkdir((dir + "/second").c_str(), 0700), 0);
    const char* soak = std::getenv("PORSSIPELI_SOAK");
    const int trials = soak && std::string(soak) == "long" ? 50 : 1;
    for (int i = 0; i < trials && !HasFatalFailure(); ++i) {
        SCOPED_TRACE(i);
        race_once(dir);
    }
}

// Killed while its record replays unseen, a continued game leaves the record byte for byte as it
// was; killed in play, it continues within a second of play of where it stood.
TEST_F(Window, AKillInTheUnseenReplayOrInPlayLeavesTheRecordWhole) {
    const std::string dir = temp_dir("window-kill-replay");
    const std::string record = dir + "/game.keys";
    // A game of no keys but the title screens', closed years on: a replay of many seconds unseen.
    const std::string years = "seed 4242\n0 space\n0 space\n# at 0\n# at 30000000\n";
    write_file(record, years);
    Game replaying = start_game(dir, {"--continue", "game.keys"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(replaying.pid, SIGKILL);
    wait_for_end(replaying);
    EXPECT_EQ(read_file(record), years);

    // The winner game's keys, closed long before its win.
    std::string text = read_file(PORSSIPELI_GOLDEN_DIR "/winner.keys");
    text = text.substr(0, text.find("# The winner box")) + "# at 150000\n";
    write_file(record, text);
    Game playing = start_game(dir, {"--continue", "game.keys"});
    const std::string window = find_window(playing);
    ASSERT_FALSE(window.empty()) << playing.err();
    go_on(window);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    kill(playing.pid, SIGKILL);
    wait_for_end(playing);
    const int64_t mark = last_mark(record);
    EXPECT_GT(mark, 150000 + 3450 / 4) << read_file(record);
    EXPECT_EQ(continue_headless(dir, record), std::make_pair(0, mark + 1));
}

// The speed in a window's title ("porssipeli - 1,0 pv/s - 2.1.2000 ..."): the part that ends
// in "/s", in whatever language the title is; empty when there is none.
std::string title_speed(const std::string& window) {
    const std::string title = command_output("xdotool getwindowname " + window);
    const size_t end = title.find("/s");
    const size_t begin = title.rfind(" - ", end);
    return end == std::string::npos || begin == std::string::npos
               ? ""
               : title.substr(begin + 3, end + 2 - begin - 3);
}

// The title's speed, once it is other than `other` (within the time given); empty if never.
std::string speed_other_than(const std::string& window, const std::string& other) {
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < deadline) {
        const std::string speed = title_speed(window);
        if (!speed.empty() && speed != other) return speed;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return "";
}

// Trades typed in the window are in its record as soon as the game has made them: killed 0.05 s
// after three buys, the record holds them. The game shows that it has read them by the speed
// that keys typed after them change in its title (by a tenth of a day
// a second, three steps slower) (its keys are read in the order typed). A
// few games, so that a record written only at its once-a-second flush cannot pass by chance.
TEST_F(Window, TradesTypedJustBeforeAKillAreAllInTheRecord) {
    const std::string dir = temp_dir("window-trades-kill");
    const StateHome home(dir + "/state");
    for (int trial = 0; trial < 4 && !HasFailure(); ++trial) {
        SCOPED_TRACE(trial);
        const std::string folder = dir + "/state/porssipeli";
        std::filesystem::remove_all(folder);
        Game g = start_game(dir, {"--seed", std::to_string(4300 + trial)});
        const std::string window = find_window(g);
        ASSERT_FALSE(window.empty()) << g.err();
        type_keys(window, "space space");
        const std::string before = speed_other_than(window, "");
        ASSERT_FALSE(before.empty()) << "never in play";
        type_keys(window, "Right Right Right plus plus plus");
        ASSERT_FALSE(speed_other_than(window, before).empty()) << "the speed never changed";
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        kill(g.pid, SIGKILL);
        wait_for_end(g);
        EXPECT_EQ(g.end_signal, SIGKILL) << g.ending();
        const std::vector<std::string> records = records_in_folder(folder);
        ASSERT_EQ(records.size(), 1u);
        const std::string record = folder + "/" + records[0];
        // The buys and the first speed step at least: a later step may not have been read.
        std::vector<std::string> keys = recorded_keys(record);
        const std::vector<std::string> made = {"space", "space", "right", "right", "right", "plus"};
        while (keys.size() > made.size() && keys.back() == "plus") keys.pop_back();
        EXPECT_EQ(keys, made) << read_file(record);
    }
}

// A game won live after a continue, closed at its winner box, is finished, and its record
// replays to the win: its old Esc is out of play.
TEST_F(Window, AGameWonAfterAContinueReplaysToItsWin) {
    const std::string dir = temp_dir("window-won");
    const StateHome home(dir + "/state");
    const std::string folder = state_folder_in(dir + "/state");
    std::string text = read_file(PORSSIPELI_GOLDEN_DIR "/winner.keys");
    text = text.substr(0, text.find("# The winner box")) + "187000 esc\n";
    write_file(folder + "/game-a.keys", text);
    Game g = start_game(dir, {"--continue"});
    const std::string window = find_window(g);
    ASSERT_FALSE(window.empty()) << g.err();
    go_on(window);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // to the winner box
    ASSERT_EQ(x11_window(g, "close"), 0);
    wait_for_end(g);
    expect_clean_end(g);
    const std::string finished = folder + "/game-a.finished.keys";
    ASSERT_TRUE(file_exists(finished)) << g.err();
    // Replayed as the golden winner game is, past its last key by --max-days.
    Game replay = start_game(
        dir, {"--headless", "--keys", finished, "--max-days", "10800", "--dump-state", "won.json"});
    wait_for_end(replay);
    expect_clean_end(replay);
    const nlohmann::json dump = read_json(dir + "/won.json");
    EXPECT_EQ(dump["winner"], 8);
    EXPECT_EQ(dump["passes"], read_json(PORSSIPELI_GOLDEN_DIR "/winner.dump.json")["passes"]);
}

// A game being played holds its new record from its start: plain --continue passes it by,
// saying it is played elsewhere, and never removes it, on its title screens or in play.
TEST_F(Window, AGameBeingPlayedHoldsItsRecordAgainstAContinue) {
    const std::string dir = temp_dir("window-held");
    const StateHome home(dir + "/state");
    Game g = start_game(dir, {"--seed", "5"});
    const std::string window = find_window(g);
    ASSERT_FALSE(window.empty()) << g.err();
    const std::string folder = dir + "/state/porssipeli";
    ASSERT_EQ(records_in_folder(folder).size(), 1u);
    Game on_title = start_game(dir, {"--headless", "--continue"});
    wait_for_end(on_title);
    EXPECT_EQ(on_title.status, 2) << on_title.err();
    ASSERT_EQ(records_in_folder(folder).size(), 1u);
    type_keys(window, "space space");
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));  // a mark: a game to continue
    Game in_play = start_game(dir, {"--headless", "--continue"});
    wait_for_end(in_play);
    EXPECT_EQ(in_play.status, 2);
    EXPECT_NE(in_play.err().find("this game is being played in another window"), std::string::npos)
        << in_play.err();
    ASSERT_EQ(x11_window(g, "close"), 0);
    wait_for_end(g);
    expect_clean_end(g);
    EXPECT_EQ(records_in_folder(folder).size(), 1u);
}

// A state folder open to others, or one that cannot be made, costs the game only its
// continuation: it plays on, says so in one line, and exits 0.
TEST_F(Window, AStateFolderThatFailsCostsOnlyTheContinuation) {
    const std::string dir = temp_dir("window-open-folder");
    write_file(dir + "/file", "");
    for (const bool open_folder : {true, false}) {
        SCOPED_TRACE(open_folder);
        const std::string state = open_folder ? dir + "/state" : dir + "/file/state";
        const StateHome home(state);
        if (open_folder) state_folder_in(state, 0777);
        Game g = start_game(dir, {"--seed", "1"});
        const std::string window = find_window(g);
        ASSERT_FALSE(window.empty()) << g.err();
        type_keys(window, "space space Down");
        ASSERT_EQ(x11_window(g, "close"), 0);
        wait_for_end(g);
        expect_clean_end(g);
        const std::string err = g.err();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("this game cannot be continued later: "), std::string::npos) << err;
        if (open_folder) {
            EXPECT_NE(err.find("chmod 700 " + state + "/porssipeli"), std::string::npos) << err;
            EXPECT_TRUE(records_in_folder(state + "/porssipeli").empty());
        }
    }
}

// Watching a key script in the window saves no game to continue: its record goes at its end
// unless a live key was taken, and then it is the game --continue takes.
TEST_F(Window, AGameFromAKeyScriptIsAGameToContinueOnlyAfterALiveKey) {
    const std::string dir = temp_dir("window-watched");
    const StateHome home(dir + "/state");
    write_file(dir + "/start.keys", "seed 4242\n0 space\n0 space\n40 down\n300 right\n");
    Game watched = start_game(dir, {"--keys", "start.keys"});
    ASSERT_FALSE(find_window(watched).empty()) << watched.err();
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    ASSERT_EQ(x11_window(watched, "close"), 0);
    wait_for_end(watched);
    expect_clean_end(watched);
    EXPECT_TRUE(records_in_folder(dir + "/state/porssipeli").empty());

    Game taken = start_game(dir, {"--keys", "start.keys"});
    const std::string window = find_window(taken);
    ASSERT_FALSE(window.empty()) << taken.err();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    type_keys(window, "Up");
    ASSERT_EQ(x11_window(taken, "close"), 0);
    wait_for_end(taken);
    expect_clean_end(taken);
    ASSERT_EQ(records_in_folder(dir + "/state/porssipeli").size(), 1u);
    Game continued = start_game(dir, {"--headless", "--continue"});
    wait_for_end(continued);
    expect_clean_end(continued);
}

// F12 makes one screenshot a press: taps as fast as the keyboard goes each make one, a key held
// down one; a link planted at a screenshot's name is passed by. They go to the pictures folder
// that the home's user-dirs.dirs names, made when missing, and the title bar names the last one.
TEST_F(Window, F12MakesOneScreenshotAPressAndFollowsNoLink) {
    const std::string dir = temp_dir("window-f12");
    const std::string shots = dir + "/Kuvat/porssipeli";
    ASSERT_EQ(mkdir((dir + "/.config").c_str(), 0700), 0);
    write_file(dir + "/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Kuvat\"\n");
    ASSERT_EQ(std::system(("mkdir -m 700 -p " + shots).c_str()), 0);
    ASSERT_EQ(symlink((dir + "/victim.png").c_str(), (shots + "/porssipeli-001.png").c_str()), 0);
    Game g = start_game(dir, {"--seed", "1"});
    const std::string window = find_window(g);
    ASSERT_FALSE(window.empty()) << g.err();
    ASSERT_EQ(std::system(("xdotool windowfocus " + window).c_str()), 0);
    ASSERT_EQ(std::system("xdotool key --delay 0 F12 F12 F12 F12"), 0);
    ASSERT_EQ(std::system("xdotool keydown F12 sleep 1 keyup F12"), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // "porssipeli - Screenshot saved: PATH" (on X11 in plain ASCII), in the locale's language.
    const std::string title = command_output("xdotool getwindowname " + window);
    EXPECT_EQ(title.rfind("porssipeli - ", 0), 0u) << title;
    const std::string told = ": " + shots + "/porssipeli-006.png\n";
    EXPECT_TRUE(title.size() > told.size() &&
                title.compare(title.size() - told.size(), told.size(), told) == 0)
        << title;
    ASSERT_EQ(x11_window(g, "close"), 0);
    wait_for_end(g);
    expect_clean_end(g);
    EXPECT_FALSE(file_exists(dir + "/victim.png"));
    int taken = 0;
    for (const std::string& name : list_dir(shots))
        taken += name.rfind("porssipeli-", 0) == 0 && name != "porssipeli-001.png";
    EXPECT_EQ(taken, 5) << g.err();
    EXPECT_FALSE(file_exists(dir + "/porssipeli-002.png"));
}

// A disk that fills at any write of a continued game (a small file system of the test's own, in
// a mount namespace of its own): the game plays on, tells at once that it can no longer be
// continued (on stderr and in the window's title), exits 0, and its record still continues where
// it stood.
TEST_F(Window, AFullDiskAtAnyWriteOfAContinueLeavesTheRecordWhole) {
    if (std::system("unshare -rm true 2>/dev/null") != 0)
        GTEST_SKIP() << "no mount namespace can be made here (unshare -rm): the full disk is not "
                        "tried";
    const std::string dir = temp_dir("window-full");
    ASSERT_EQ(mkdir((dir + "/disk").c_str(), 0700), 0);
    // The disk's one record, its folder, and no page left free; the game stopped after 3 s.
    const char* const kScript =
        "m=\"$1\"; shift; mount -t tmpfs -o size=64k tmpfs \"$m\" || exit 99; "
        "mkdir -m 700 \"$m/porssipeli\" && cp in.keys \"$m/porssipeli/game-a.keys\" || exit 99; "
        "dd if=/dev/zero of=\"$m/fill\" bs=4096 2>/dev/null; "
        "XDG_STATE_HOME=\"$m\" timeout --preserve-status -s TERM 3 \"$@\"; status=$?; "
        "cp \"$m/porssipeli/game-a.keys\" out.keys; exit $status";
    const std::string tail = "0 space\n0 space\n# at 0\n40 down\n300 right\n# at 3450\n5300 esc\n";
    // The record ends this many bytes before its page does: the first write to fail is the
    // mark that keeps the Esc's pass, part of it, the first new lines, a later mark or its
    // summary, or the last lines at the end (then told on stderr only, the window gone). Play
    // writes some 120 to 180 bytes in its 3 s (a mark and a summary line of some 55 bytes a
    // second), the end some 65 more.
    const char* soak = std::getenv("PORSSIPELI_SOAK");
    const std::vector<size_t> rooms =
        soak && std::string(soak) == "long"
            ? std::vector<size_t>{0, 3, 5, 9, 10, 15, 20, 25, 45, 60, 100, 180}
            : std::vector<size_t>{0, 10, 25, 180};
    for (const size_t room : rooms) {
        const bool in_play = room < 150;
        SCOPED_TRACE(room);
        const size_t pad = 4096 - room - tail.size() - std::string("seed 4242\n# \n").size();
        write_file(dir + "/in.keys", "seed 4242\n# " + std::string(pad, 'x') + "\n" + tail);
        GameOptions options;
        options.wrapper = {"unshare", "-rm", "sh", "-c", kScript, "sh", dir + "/disk"};
        Game g = start_game(dir, {"--continue"}, options);
        // The game runs in a namespace of its own: its window is the only one on the display.
        std::string window;
        for (int i = 0; i < 200 && window.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::istringstream ids(
                command_output("xdotool search --onlyvisible --name porssipeli 2>/dev/null"));
            ids >> window;
        }
        ASSERT_FALSE(window.empty()) << g.err();
        go_on(window);
        bool warned = false;
        for (int i = 0; i < 100 && !warned; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            warned = !command_output("xdotool search --name 'ei tallennusta' 2>/dev/null").empty();
        }
        wait_for_end(g);
        EXPECT_EQ(warned, in_play) << "the title tells the record is lost while the game goes on";
        ASSERT_TRUE(g.status.has_value());
        ASSERT_NE(*g.status, 99) << "the small disk could not be made: " << g.err();
        EXPECT_EQ(*g.status, 0) << g.err();
        EXPECT_NE(g.err().find("this game can no longer be continued: cannot write the key "
                               "record"),
                  std::string::npos)
            << g.err();
        const std::pair<int, int64_t> continued = continue_headless(dir, dir + "/out.keys");
        EXPECT_EQ(continued.first, 0) << read_file(dir + "/out.keys");
        EXPECT_GE(continued.second, 5301) << read_file(dir + "/out.keys");
    }
}

// Killed again and again, in its unseen replay, in play and at its winner box, and continued
// each time, a game ends in the win of its keys played without a stop (the golden winner game).
// Under the soak (PORSSIPELI_SOAK=long) the kills come at random moments over a longer stretch.
TEST_F(Window, AGameKilledAgainAndAgainEndsInTheWinOfItsKeys) {
    const char* soak_env = std::getenv("PORSSIPELI_SOAK");
    const bool soak = soak_env && std::string(soak_env) == "long";
    const std::string dir = temp_dir("window-kill-again");
    const StateHome home(dir + "/state");
    const std::string folder = state_folder_in(dir + "/state");
    std::string text = read_file(PORSSIPELI_GOLDEN_DIR "/winner.keys");
    text =
        text.substr(0, text.find("# The winner box")) + (soak ? "# at 150000\n" : "# at 184000\n");
    write_file(folder + "/game-a.keys", text);
    std::mt19937 random(soak ? std::random_device()() : 1);
    bool won = false;
    const std::string finished = folder + "/game-a.finished.keys";
    for (int round = 0; round < (soak ? 200 : 10) && !won; ++round) {
        SCOPED_TRACE(round);
        // A replay that reached the win marks the game finished before it says so: a kill
        // between the two leaves the game finished, unsaid.
        won = file_exists(finished);
        if (won) break;
        Game g = start_game(dir, {"--continue"});
        // The first kill in the replay; then at moments in play, at random in the soak.
        const int after_ms = soak         ? std::uniform_int_distribution<int>(0, 4000)(random)
                             : round == 0 ? 100
                                          : 3000;
        int raw = 0;
        pid_t ended = 0;
        bool going = false;
        const std::string search =
            "xdotool search --onlyvisible --pid " + std::to_string(g.pid) + " 2>/dev/null";
        for (int ms = 0; ms < after_ms && ended == 0; ms += 20) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ended = waitpid(g.pid, &raw, WNOHANG);
            std::string window;
            if (!going && ended == 0 && (std::istringstream(command_output(search)) >> window)) {
                go_on(window);
                going = true;
            }
        }
        if (ended == g.pid) {
            // The replay reached the winner box: the game is finished, and refused.
            won = WIFEXITED(raw) && WEXITSTATUS(raw) == 2 &&
                  g.err().find("this game was won") != std::string::npos;
            ASSERT_TRUE(won) << g.err();
            break;
        }
        kill(g.pid, SIGKILL);
        wait_for_end(g);
    }
    ASSERT_TRUE(won);
    ASSERT_TRUE(file_exists(finished));
    Game replay = start_game(
        dir, {"--headless", "--keys", finished, "--max-days", "10800", "--dump-state", "won.json"});
    wait_for_end(replay);
    expect_clean_end(replay);
    nlohmann::json dump = read_json(dir + "/won.json");
    nlohmann::json golden = read_json(PORSSIPELI_GOLDEN_DIR "/winner.dump.json");
    // The golden game's last key closes its winner box; this one's keys run out there.
    dump.erase("end");
    golden.erase("end");
    EXPECT_EQ(dump, golden);
}

// A --record file that stops being written is told when it fails, while the game plays on, in
// one line that is not told again at the end; the run ends with status 1.
TEST_F(Window, AFailingRecordIsToldWhenItFails) {
    const std::string dir = temp_dir("window-record-full");
    const StateHome home(dir + "/state");
    Game g = start_game(dir, {"--seed", "3", "--record", "/dev/full"});
    const std::string window = find_window(g);
    ASSERT_FALSE(window.empty()) << g.err();
    type_keys(window, "space space Down");
    const std::string line = "porssipeli: cannot write the key record /dev/full: ";
    // The record reaches its file once a second: the failure is told within a few.
    const Clock::time_point until = Clock::now() + std::chrono::seconds(20);
    while (g.err().find(line) == std::string::npos && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_NE(g.err().find(line), std::string::npos) << g.err();
    EXPECT_EQ(kill(g.pid, 0), 0) << "the game plays on";
    ASSERT_EQ(x11_window(g, "close"), 0);
    wait_for_end(g);
    EXPECT_EQ(g.status, 1) << g.ending();
    const std::string err = g.err();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.rfind(line, 0), 0u) << err;
}

}  // namespace

namespace {

// Waits (a while at most) until the record holds the key and a progress mark at or past its pass.
bool written_with_mark(const std::string& record, const std::string& key) {
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline) {
        const std::vector<std::string> keys = recorded_keys(record);
        if (!keys.empty() && keys.back() == key &&
            last_mark(record) >= static_cast<int64_t>(last_recorded_pass(record)))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Paused, or under the guide, the game's record is written at once: the key typed just before
// the hold reaches the file with a mark of the pass, while the game stands held (a hold hands
// nothing on by the second, so before, the key waited for the hold's end).
TEST_F(Window, AHeldGamesRecordIsWrittenAtOnce) {
    for (const char* hold : {"Pause", "F1"}) {
        SCOPED_TRACE(hold);
        const std::string dir = temp_dir("window-held");
        Game g = start_game(dir, {"--seed", "37", "--record", "rec.txt"});
        const std::string window = find_window(g);
        ASSERT_FALSE(window.empty()) << g.err();
        type_keys(window, "space space");
        ASSERT_TRUE(written_with_mark(dir + "/rec.txt", "space"));  // play's first mark
        type_keys(window, std::string("Down ") + hold);
        EXPECT_TRUE(written_with_mark(dir + "/rec.txt", "down")) << read_file(dir + "/rec.txt");
        ASSERT_EQ(x11_window(g, "close"), 0);
        wait_for_end(g);
        expect_clean_end(g);
    }
}

}  // namespace
