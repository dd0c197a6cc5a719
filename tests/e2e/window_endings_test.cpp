// The endings of a windowed run, and what it survives: SIGINT, SIGTERM, SIGHUP and the close
// button on the title, help and main screens and on the winner box each write the farewell, the
// dump ("closed"), the record and the screenshot whole, exit status 0; the X server going away
// ends the run the same way; with no display an old record is left as it was; a stderr nobody
// reads and a flood of keys leave the game playing; hidden, a waiting game sleeps; a window
// destroyed by another program ends the run as a close does; and a live
// game's record replays headless to the same bytes of dump and screenshot.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "support/process_cpu.h"
#include "window_util.h"

namespace {

enum class Phase { title, help, play, winner };
enum class Ending { sigint, sigterm, sighup, close_button };

const char* phase_name(Phase p) {
    switch (p) {
        case Phase::title: return "title";
        case Phase::help: return "help";
        case Phase::play: return "play";
        case Phase::winner: return "winner";
    }
    return "";
}

const char* ending_name(Ending e) {
    switch (e) {
        case Ending::sigint: return "sigint";
        case Ending::sigterm: return "sigterm";
        case Ending::sighup: return "sighup";
        case Ending::close_button: return "close";
    }
    return "";
}

// The seed of 800 tried that reaches its winner soonest (2,666 days at 50 passes a day), and a
// script that plays it there at that speed and leaves the winner box to live keys.
constexpr const char* kWinnerSeed = "450";
std::string winner_script() {
    std::string s = "0 space\n0 space\n";
    for (int pass = 2; pass < 36; ++pass) s += std::to_string(pass) + " minus\n";
    return s;
}

void PrintTo(Phase p, std::ostream* out) { *out << phase_name(p); }
void PrintTo(Ending e, std::ostream* out) { *out << ending_name(e); }

void end_the_run(const Game& g, Ending ending) {
    switch (ending) {
        case Ending::sigint: kill(g.pid, SIGINT); break;
        case Ending::sigterm: kill(g.pid, SIGTERM); break;
        case Ending::sighup: kill(g.pid, SIGHUP); break;
        case Ending::close_button: ASSERT_EQ(x11_window(g, "close"), 0); break;
    }
}

// Whether the newest screenshot of the game's folder shows the winner box (its red frame and
// light red prompt where the main screen has the company table).
bool shows_winner_box(const std::string& dir, int shot) {
    const std::vector<uint8_t> screen = read_png_indexes(screenshot_path(dir, shot));
    return screen.size() == 640u * 480u && screen[80 * 640 + 20] == 4 &&
           screen[398 * 640 + 338] == 12;
}

void end_in_phase(Phase phase, Ending ending) {
    SCOPED_TRACE(std::string(phase_name(phase)) + " " + ending_name(ending));
    const std::string dir = temp_dir(std::string("window-end-") + phase_name(phase));
    std::vector<std::string> args = {"--record",  "rec.txt",      "--dump-state",
                                     "dump.json", "--screenshot", "shot.png"};
    if (phase == Phase::winner) {
        write_file(dir + "/script.txt", winner_script());
        args.insert(args.end(), {"--seed", kWinnerSeed, "--keys", "script.txt"});
    } else {
        args.insert(args.end(), {"--seed", "31"});
    }
    Game g = start_game(dir, args);
    const std::string window = find_window(g);
    ASSERT_FALSE(window.empty()) << g.err();
    if (phase == Phase::help) type_keys(window, "space");
    if (phase == Phase::play) type_keys(window, "space space");
    if (phase == Phase::winner) {
        // About 40 s of paced play; a screenshot a second from then on shows when the box is up.
        bool up = false;
        for (int shot = 1; shot <= 120 && !up; ++shot) {
            std::this_thread::sleep_for(std::chrono::seconds(shot == 1 ? 35 : 1));
            type_keys(window, "F12");
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            up = shows_winner_box(dir, shot);
        }
        ASSERT_TRUE(up) << "the winner box never came";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    end_the_run(g, ending);
    wait_for_end(g, std::chrono::seconds(30));
    expect_clean_end(g);

    const nlohmann::json dump = read_json(dir + "/dump.json");
    EXPECT_EQ(dump["end"], "closed");
    EXPECT_EQ(read_png_indexes(dir + "/shot.png").size(), 640u * 480u);
    const std::string record = read_file(dir + "/rec.txt");
    ASSERT_FALSE(record.empty());
    EXPECT_EQ(record.back(), '\n');
    const std::vector<std::string> keys = recorded_keys(dir + "/rec.txt");
    switch (phase) {
        case Phase::title:
            EXPECT_EQ(dump["year"], 0);
            EXPECT_TRUE(keys.empty());
            break;
        case Phase::help:
            EXPECT_EQ(dump["year"], 0);
            EXPECT_EQ(keys, std::vector<std::string>{"space"});
            break;
        case Phase::play:
            // In play the ending is recorded as Esc at its pass, so a replay ends there too.
            ASSERT_EQ(keys.size(), 3u);
            EXPECT_EQ(keys.back(), "esc");
            EXPECT_EQ(last_recorded_pass(dir + "/rec.txt") + 1, dump["passes"]);
            break;
        case Phase::winner:
            EXPECT_EQ(dump["winner"].is_null(), false);
            EXPECT_EQ(keys.size(), 36u);  // the script's keys; the box read none
            EXPECT_NE(keys.back(), "esc");
            break;
    }
}

class WindowEnding : public Window,
                     public testing::WithParamInterface<std::tuple<Phase, Ending>> {};

TEST_P(WindowEnding, WritesEverythingWholeAndExitsZero) {
    end_in_phase(std::get<0>(GetParam()), std::get<1>(GetParam()));
}

std::string ending_test_name(const testing::TestParamInfo<std::tuple<Phase, Ending>>& info) {
    return std::string(phase_name(std::get<0>(info.param))) + "_" +
           ending_name(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowEnding,
                         testing::Combine(testing::Values(Phase::title, Phase::help, Phase::play),
                                          testing::Values(Ending::sigint, Ending::sigterm,
                                                          Ending::sighup, Ending::close_button)),
                         ending_test_name);

// The winner box takes some 40 s of paced play to reach: the short form closes it once; make
// soak (PORSSIPELI_SOAK=long) ends it in each of the four ways.
class WinnerBoxEnding : public Window, public testing::WithParamInterface<Ending> {};

TEST_P(WinnerBoxEnding, WritesEverythingWholeAndExitsZero) {
    const char* soak = std::getenv("PORSSIPELI_SOAK");
    const bool long_form = soak && std::string(soak) == "long";
    if (!long_form && GetParam() != Ending::close_button)
        GTEST_SKIP() << "the long form (make soak) ends the winner box by every ending";
    end_in_phase(Phase::winner, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Winner, WinnerBoxEnding,
                         testing::Values(Ending::sigint, Ending::sigterm, Ending::sighup,
                                         Ending::close_button),
                         [](const testing::TestParamInfo<Ending>& info) {
                             return std::string(ending_name(info.param));
                         });

// The id of the game's window on a server of the test's own, once it is there (hidden too, when
// asked); empty when it never came.
std::string window_on(const XServer& server, const Game& g, bool hidden = false) {
    const std::string search = "DISPLAY=" + server.display() + " xdotool search " +
                               (hidden ? "" : "--onlyvisible ") + "--pid " + std::to_string(g.pid) +
                               " 2>/dev/null";
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < deadline) {
        std::istringstream ids(command_output(search));
        std::string id;
        if (ids >> id) return id;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return "";
}

void type_keys_on(const XServer& server, const std::string& window, const std::string& keys) {
    if (keys.empty()) return;
    ASSERT_EQ(std::system(("DISPLAY=" + server.display() + " xdotool windowfocus " + window +
                           " key --delay 60 " + keys)
                              .c_str()),
              0);
}

// Waits (a while at most) for the window's title to say that the game is paused.
bool title_says_paused(const XServer& server, const std::string& window) {
    const std::string name = "DISPLAY=" + server.display() + " xdotool getwindowname " + window;
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline) {
        const std::string title = command_output(name);
        if (title.find("tauko") != std::string::npos || title.find("paused") != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

constexpr const char* kLostLine =
    "porssipeli: the connection to the display was lost; the game ends\n";

// Whether another process could lock the file now (as a later --continue would).
bool unlocked(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);
    return free;
}

TEST_F(Window, ALostDisplayEndsTheRunAsACloseDoes) {
    XServer server;  // a server of this test's own, to end under the game
    ASSERT_FALSE(server.display().empty());
    const std::string dir = temp_dir("window-lost");
    GameOptions options;
    options.display = server.display();
    Game g = start_game(dir,
                        {"--seed", "32", "--record", "rec.txt", "--dump-state", "dump.json",
                         "--screenshot", "shot.png"},
                        options);
    // Into play by keys typed on that server.
    const std::string id = window_on(server, g);
    ASSERT_FALSE(id.empty()) << g.err();
    type_keys_on(server, id, "space space");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    server.stop();
    wait_for_end(g, std::chrono::seconds(30));
    expect_clean_end(g);
    EXPECT_EQ(g.err(), kLostLine);
    const nlohmann::json dump = read_json(dir + "/dump.json");
    EXPECT_EQ(dump["end"], "closed");
    EXPECT_EQ(recorded_keys(dir + "/rec.txt").back(), "esc");
    EXPECT_EQ(last_recorded_pass(dir + "/rec.txt") + 1, dump["passes"]);
    EXPECT_EQ(read_png_indexes(dir + "/shot.png").size(), 640u * 480u);
}

// A continued game's record replays unseen, its window hidden: the display lost while it runs
// (a 30 MB record, whose replay takes many seconds) ends the run at once, with the farewell and
// exit 0, the record unchanged and no longer locked.
TEST_F(Window, ALostDisplayEndsAContinuedGamesUnseenReplay) {
    XServer server;
    ASSERT_FALSE(server.display().empty());
    const std::string dir = temp_dir("window-lost-replay");
    std::string record = "seed 4\n# live keys\n0 space\n0 space\n";
    for (int pass = 1; pass < 2'500'000; ++pass) record += std::to_string(pass) + " right\n";
    write_file(dir + "/rec.txt", record);
    GameOptions options;
    options.display = server.display();
    Game g = start_game(dir, {"--continue", "rec.txt"}, options);
    ASSERT_FALSE(window_on(server, g, true).empty()) << g.err();
    const auto lost = Clock::now();
    server.stop();
    wait_for_end(g, std::chrono::seconds(60));
    const double took = std::chrono::duration<double>(Clock::now() - lost).count();
    std::printf("the replay ended %.2f s after its display was lost\n", took);
    expect_clean_end(g);
    EXPECT_EQ(g.err(), kLostLine);
    // A limit a loaded machine keeps: the whole replay takes far longer.
    EXPECT_LT(took, 20.0);
    EXPECT_EQ(read_file(dir + "/rec.txt"), record);
    EXPECT_TRUE(unlocked(dir + "/rec.txt"));
}

// The display lost on every kind of screen the window shows ends the run as a close does.
TEST_F(Window, ALostDisplayEndsEveryState) {
    const std::string record =
        "seed 4242\n# live keys\n0 space\n0 space\n40 down\n300 right\n"
        "# at 3000\n5000 minus\n9000 right\n# at 20000\n";
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* keys;  // typed before the display goes
        bool held;         // and the title then says the game is paused
    } cases[] = {
        {"title", {"--seed", "36"}, "", false},
        {"guide", {"--seed", "36"}, "F1", false},
        {"pause", {"--seed", "36"}, "space space Pause", true},
        {"continued, held", {"--continue", "rec.txt"}, "", true},
        {"watch", {"--watch", "rec.txt"}, "", false},
        {"watch paused", {"--watch", "rec.txt"}, "space", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XServer server;
        ASSERT_FALSE(server.display().empty());
        const std::string dir = temp_dir("window-lost-state");
        write_file(dir + "/rec.txt", record);
        GameOptions options;
        options.display = server.display();
        Game g = start_game(dir, c.args, options);
        const std::string id = window_on(server, g);
        ASSERT_FALSE(id.empty()) << g.err();
        type_keys_on(server, id, c.keys);
        EXPECT_TRUE(!c.held || title_says_paused(server, id)) << g.err();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        server.stop();
        wait_for_end(g, std::chrono::seconds(30));
        expect_clean_end(g);
        EXPECT_EQ(g.err(), kLostLine);
        EXPECT_TRUE(unlocked(dir + "/rec.txt"));
    }
}

TEST_F(Window, WithoutADisplayAnOldRecordIsLeftAsItWas) {
    const std::string dir = temp_dir("window-old-record");
    std::string old = "seed 4\n0 space\n0 space\n";
    for (int pass = 1; pass < 30000; ++pass) old += std::to_string(pass) + " right\n";
    write_file(dir + "/rec.txt", old);
    Game g = start_game(dir, {"--record", "rec.txt"}, Renderer::software, Screenless::yes);
    wait_for_end(g);
    ASSERT_TRUE(g.status.has_value());
    EXPECT_EQ(*g.status, 1);
    EXPECT_NE(g.err().find("--headless"), std::string::npos) << g.err();
    EXPECT_EQ(read_file(dir + "/rec.txt"), old);
}

// F12's line goes to a stderr that nobody reads any more: the write fails (no SIGPIPE), the
// screenshots are saved and the game plays on to its Esc.
TEST_F(Window, AStderrNobodyReadsLeavesTheGamePlaying) {
    const std::string dir = temp_dir("window-dead-stderr");
    GameOptions options;
    options.broken_stderr = true;
    Game g = start_game(dir, {"--seed", "33", "--dump-state", "dump.json"}, options);
    const std::string window = find_window(g);
    ASSERT_FALSE(window.empty());
    type_keys(window, "space space F12 Right F12 Escape");
    wait_for_end(g);
    expect_clean_end(g);
    EXPECT_EQ(read_json(dir + "/dump.json")["end"], "esc");
    EXPECT_EQ(read_png_indexes(screenshot_path(dir, 1)).size(), 640u * 480u);
    EXPECT_EQ(read_png_indexes(screenshot_path(dir, 2)).size(), 640u * 480u);
}

long peak_memory_kb(pid_t pid) {
    const std::string status = read_file("/proc/" + std::to_string(pid) + "/status");
    const size_t at = status.find("VmHWM:");
    return at == std::string::npos ? 0 : std::strtol(status.c_str() + at + 6, nullptr, 10);
}

// Thousands of key events at once and a held key's repeats: the queue drops what it cannot
// hold, memory stays as it was, and an Esc typed after them ends the game at once.
TEST_F(Window, AKeyFloodKeepsTheGameResponsive) {
    const std::string dir = temp_dir("window-flood");
    Game g = start_game(dir, {"--seed", "34", "--record", "rec.txt", "--dump-state", "dump.json"});
    const std::string window = find_window(g);
    ASSERT_FALSE(window.empty());
    type_keys(window, "space space");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const long before = peak_memory_kb(g.pid);
    const std::string focus = "xdotool windowfocus " + window;
    ASSERT_EQ(std::system((focus + " key --delay 0 --repeat 4000 Right").c_str()), 0);
    ASSERT_EQ(std::system((focus + " keydown Up sleep 1.5 keyup Up").c_str()), 0);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long after = peak_memory_kb(g.pid);
    const auto esc = Clock::now();
    type_keys(window, "Escape");
    wait_for_end(g);
    const double took = std::chrono::duration<double>(Clock::now() - esc).count();
    expect_clean_end(g);
    EXPECT_LT(took, 5.0);
    EXPECT_LT(after, before + 8 * 1024) << before << " kB before the flood";
    const std::vector<std::string> keys = recorded_keys(dir + "/rec.txt");
    ASSERT_GE(keys.size(), 4u);
    EXPECT_EQ(keys.back(), "esc");
    size_t rights = 0, ups = 0;
    for (const std::string& k : keys) {
        rights += k == "right";
        ups += k == "up";
    }
    EXPECT_GT(rights, 0u);
    EXPECT_LE(rights, 4000u);
    EXPECT_GT(ups, 0u);
    std::printf("flood: %zu of 4000 rights and %zu repeated ups reached the game\n", rights, ups);
}
// Hidden (unmapped; Xvfb has no window manager to minimise to), a game that waits for a key on
// its title screen or in a pause wakes only to look at signals: no measurable processor time.
TEST_F(Window, HiddenAWaitingGameUsesNoProcessor) {
    const std::string dir = temp_dir("window-hidden");
    Game g = start_game(dir, {"--seed", "35", "--dump-state", "dump.json"});
    const std::string window = find_window(g);
    ASSERT_FALSE(window.empty());
    for (const char* where : {"title", "pause"}) {
        SCOPED_TRACE(where);
        if (std::string(where) == "pause") {
            ASSERT_EQ(std::system(("xdotool windowmap --sync " + window).c_str()), 0);
            type_keys(window, "space space Pause");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ASSERT_EQ(std::system(("xdotool windowunmap --sync " + window).c_str()), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const double start = cpu_seconds(g.pid);
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const double used = cpu_seconds(g.pid) - start;
        std::printf("hidden on the %s screen: %.3f s of processor in 3 s\n", where, used);
        EXPECT_LT(used, 0.06);
    }
    kill(g.pid, SIGTERM);
    wait_for_end(g);
    expect_clean_end(g);
}

// A game played live in the window, with its record; the record replayed headless gives the same
// bytes of dump and of screenshot, and so does the same replay in the window.
TEST_F(Window, ALiveGamesRecordReplaysToTheSameBytes) {
    const std::string dir = temp_dir("window-live-replay");
    const std::vector<std::string> files = {"--dump-state", "live.json", "--screenshot",
                                            "live.png"};
    std::vector<std::string> args = {"--record", "rec.txt"};
    args.insert(args.end(), files.begin(), files.end());
    Game live = start_game(dir, args);
    const std::string window = find_window(live);
    ASSERT_FALSE(window.empty());
    type_keys(window,
              "space space Down Down Right Right Right minus minus Up Right k e Left plus Down "
              "Right Right Right Right Right Left Escape");
    wait_for_end(live);
    expect_clean_end(live);
    for (const bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "window");
        std::vector<std::string> replay = {"--keys",      "rec.txt",      "--dump-state",
                                           "replay.json", "--screenshot", "replay.png"};
        if (headless) replay.insert(replay.begin(), "--headless");
        Game again = start_game(dir, replay);
        wait_for_end(again);
        expect_clean_end(again);
        EXPECT_EQ(read_file(dir + "/replay.json"), read_file(dir + "/live.json"));
        const std::string png = read_file(dir + "/replay.png");
        EXPECT_GT(png.size(), 1000u);
        EXPECT_EQ(png, read_file(dir + "/live.png"));
    }
    EXPECT_EQ(read_json(dir + "/live.json")["end"], "esc");
}

}  // namespace

// Another program destroys the window (xdotool windowclose, as a desktop's "kill window" does):
// the run ends as a close does, whether or not a signal comes after, and the closing of the
// window that is no longer there neither hangs nor ends the process by an X error.
TEST_F(Window, AWindowDestroyedByAnotherProgramEndsTheRunAsACloseDoes) {
    const struct {
        const char* name;
        int signal;  // sent at once after the window went; 0: none
    } cases[] = {{"alone", 0}, {"then SIGTERM", SIGTERM}, {"then SIGINT", SIGINT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = temp_dir("window-destroyed");
        Game g = start_game(dir, {"--seed", "35", "--record", "rec.txt", "--dump-state",
                                  "dump.json", "--screenshot", "shot.png"});
        const std::string window = find_window(g);
        ASSERT_FALSE(window.empty()) << g.err();
        type_keys(window, "space space");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_EQ(std::system(("xdotool windowclose " + window).c_str()), 0);
        if (c.signal != 0) kill(g.pid, c.signal);
        wait_for_end(g, std::chrono::seconds(20));
        expect_clean_end(g);
        EXPECT_EQ(g.err(), "");
        const nlohmann::json dump = read_json(dir + "/dump.json");
        EXPECT_EQ(dump["end"], "closed");
        EXPECT_EQ(recorded_keys(dir + "/rec.txt").back(), "esc");
        EXPECT_EQ(last_recorded_pass(dir + "/rec.txt") + 1, dump["passes"]);
        EXPECT_EQ(read_png_indexes(dir + "/shot.png").size(), 640u * 480u);
    }
}
