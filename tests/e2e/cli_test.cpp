// The program run whole, headless: the farewell, the dump that the clock rules predict for a key
// script, the endings, replays of a recording, and the errors of the command line.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "e2e_util.h"

namespace {

// Two keys for the title and help screens come first in every script: their blocking reads take
// them before play.
const char* const kScreenKeys = "0 space\n0 space\n";

struct Event {
    uint64_t pass;
    std::string key;
};

std::string script_text(const std::vector<Event>& events) {
    std::string s = kScreenKeys;
    for (const Event& e : events) s += std::to_string(e.pass) + " " + e.key + "\n";
    return s;
}

// What the clock rules predict for a script of speed keys and Esc: days of ticks_per_day passes,
// one key per pass, "+" and "-" within their bounds restarting the day's ticks.
struct Predicted {
    uint64_t passes = 0, days_run = 0;
    int tick = 0, day = 0, year = 2000, ticks_per_day = 3450;
    std::string end;
};

Predicted predict(const std::vector<Event>& events, std::optional<uint64_t> max_days) {
    Predicted m;
    const std::vector<Event>& queue = events;  // the screens' keys never reach play
    size_t next = 0;
    for (;; ++m.year) {
        for (m.day = 0; m.day < 360; ++m.day) {
            if (max_days && m.days_run >= *max_days) {
                m.end = "max-days";
                return m;
            }
            ++m.days_run;
            for (m.tick = 0; m.tick < m.ticks_per_day; ++m.tick) {
                const uint64_t pass = m.passes++;
                std::string key;
                if (next < queue.size()) {
                    if (queue[next].pass <= pass) key = queue[next++].key;
                } else if (!max_days) {
                    m.end = "keys-exhausted";
                    return m;
                }
                if (key == "esc") {
                    m.end = "esc";
                    return m;
                }
                const bool faster = key == "minus" && m.ticks_per_day > 100;
                const bool slower = key == "plus" && m.ticks_per_day < 32000;
                if (faster || slower) {
                    m.ticks_per_day += slower ? 100 : -100;
                    m.tick = 0;
                }
            }
        }
    }
}

void expect_clock(const nlohmann::json& dump, const Predicted& p) {
    EXPECT_EQ(dump["passes"], p.passes);
    EXPECT_EQ(dump["days_run"], p.days_run);
    EXPECT_EQ(dump["tick"], p.tick);
    EXPECT_EQ(dump["day"], p.day);
    EXPECT_EQ(dump["year"], p.year);
    EXPECT_EQ(dump["ticks_per_day"], p.ticks_per_day);
    EXPECT_EQ(dump["end"], p.end);
    EXPECT_TRUE(dump["winner"].is_null());
}

struct Played {
    RunResult run;
    nlohmann::json dump;
    std::string dir;
};

Played play(const std::vector<Event>& events, std::vector<std::string> extra = {}) {
    Played p;
    p.dir = temp_dir("play");
    write_file(p.dir + "/keys.txt", script_text(events));
    std::vector<std::string> args = {"--headless", "--keys", p.dir + "/keys.txt", "--dump-state",
                                     p.dir + "/dump.json"};
    args.insert(args.end(), extra.begin(), extra.end());
    p.run = run_porssipeli(args);
    EXPECT_EQ(p.run.status, 0) << p.run.err;
    p.dump = read_json(p.dir + "/dump.json");
    return p;
}

TEST(EndToEnd, EscAtTheFirstTickPrintsTheWholeFarewell) {
    const Played p = play({{0, "esc"}}, {"--seed", "1"});
    EXPECT_EQ(p.run.out, kFarewell);
    EXPECT_EQ(p.run.err, "");
    EXPECT_EQ(p.dump["end"], "esc");
    EXPECT_EQ(p.dump["day"], 0);
    EXPECT_EQ(p.dump["year"], 2000);
}

TEST(EndToEnd, SpeedKeysAndEscGiveThePredictedClock) {
    std::vector<Event> events;
    for (int i = 0; i < 40; ++i) events.push_back({5, "minus"});  // down to 50, then refused
    events.push_back({25000, "plus"});  // after a new year at 50 passes a day
    events.push_back({25000, "plus"});
    events.push_back({30000, "minus"});
    events.push_back({40000, "plus"});
    events.push_back({40001, "esc"});
    const Played p = play(events, {"--seed", "2"});
    const Predicted expected = predict(events, std::nullopt);
    ASSERT_EQ(expected.end, "esc");
    ASSERT_GT(expected.year, 2000);  // the script spans a new year
    expect_clock(p.dump, expected);
}

TEST(EndToEnd, PlusAtItsBoundAndAFewDaysAtFullLength) {
    std::vector<Event> events;
    for (int i = 0; i < 300; ++i) events.push_back({10, "plus"});  // 3450 up to 32050, then refused
    events.push_back({200000, "esc"});
    const Played p = play(events, {"--seed", "3"});
    const Predicted expected = predict(events, std::nullopt);
    EXPECT_EQ(expected.ticks_per_day, 32050);
    expect_clock(p.dump, expected);
}

TEST(EndToEnd, ScriptWithoutEscEndsWhenItsKeysRunOut) {
    const std::vector<Event> events = {{3, "minus"}, {7000, "right"}};
    const Played p = play(events, {"--seed", "4"});
    const Predicted expected = predict(events, std::nullopt);
    EXPECT_EQ(expected.end, "keys-exhausted");
    expect_clock(p.dump, expected);
}

TEST(EndToEnd, MaxDaysEndsAtTheStartOfTheNextDay) {
    for (uint64_t days : {0, 1, 3}) {
        const std::vector<Event> events = {{2, "minus"}};
        const Played p = play(events, {"--seed", "5", "--max-days", std::to_string(days)});
        expect_clock(p.dump, predict(events, days));
        if (days == 0) {
            EXPECT_EQ(p.dump["tick"], 0);
        }
    }
}

TEST(EndToEnd, SeedFromTheCommandLineWinsOverTheScript) {
    const std::string dir = temp_dir("seed");
    write_file(dir + "/keys.txt", std::string("seed 77\n") + kScreenKeys + "2 esc\n");
    const auto seed_of = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = {"--headless", "--keys", dir + "/keys.txt", "--dump-state",
                                         dir + "/dump.json"};
        args.insert(args.end(), extra.begin(), extra.end());
        EXPECT_EQ(run_porssipeli(args).status, 0);
        return read_json(dir + "/dump.json")["seed"];
    };
    EXPECT_EQ(seed_of({}), 77);
    EXPECT_EQ(seed_of({"--seed", "65535"}), 65535);
}

TEST(EndToEnd, RecordingReplaysToTheSameDumpAndScreen) {
    const std::string dir = temp_dir("record");
    write_file(dir + "/keys.txt", script_text({{2, "right"},
                                               {3, "right"},
                                               {50, "down"},
                                               {51, "right"},
                                               {60, "minus"},
                                               {70, "ext:59"},
                                               {71, "75"},
                                               {4000, "left"},
                                               {9000, "up"},
                                               {9001, "k"},
                                               {12000, "esc"}}));
    const RunResult first = run_porssipeli(
        {"--headless", "--seed", "4321", "--keys", dir + "/keys.txt", "--record", dir + "/rec.txt",
         "--dump-state", dir + "/first.json", "--screenshot", dir + "/first.png"});
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string record = read_file(dir + "/rec.txt");
    EXPECT_EQ(record.rfind("seed 4321\n", 0), 0u) << record;
    const RunResult replay =
        run_porssipeli({"--headless", "--keys", dir + "/rec.txt", "--dump-state",
                        dir + "/replay.json", "--screenshot", dir + "/replay.png"});
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(read_json(dir + "/first.json"), read_json(dir + "/replay.json"));
    const std::vector<uint8_t> a = read_png_indexes(dir + "/first.png");
    ASSERT_EQ(a.size(), 640u * 480u);
    EXPECT_EQ(a, read_png_indexes(dir + "/replay.png"));
}

TEST(EndToEnd, SameSeedAndScriptGiveTheSameRunTwice) {
    const std::vector<Event> events = {{2, "right"}, {100, "minus"}, {5000, "esc"}};
    const Played a = play(events, {"--seed", "99"});
    const Played b = play(events, {"--seed", "99"});
    EXPECT_EQ(a.dump, b.dump);
}

TEST(EndToEnd, SigtermEndsTheRunWithTheFarewell) {
    const std::string dir = temp_dir("signal");
    // The slowest speed ("+" up to 32050 ticks a day), so that the unpaced game is still playing
    // when the signal comes a second later, however fast the machine: a computer investor wins
    // after four thousand days or more, which even a fast build takes many seconds to reach.
    std::string keys = kScreenKeys;
    for (int pass = 0; pass < (32050 - 3450) / 100; ++pass)
        keys += std::to_string(pass) + " plus\n";
    write_file(dir + "/keys.txt", keys);
    const std::string command = "timeout --preserve-status -s TERM 1 '" PORSSIPELI_BINARY
                                "' --headless --seed 6 --max-days 100000000 --keys '" +
                                dir + "/keys.txt' --dump-state '" + dir + "/dump.json' >'" + dir +
                                "/out'";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    EXPECT_EQ(read_file(dir + "/out"), kFarewell);
    EXPECT_EQ(read_json(dir + "/dump.json")["end"], "closed");
}

int line_count(const std::string& s) {
    int n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

TEST(Errors, UsageErrorsExitTwoWithOneLineAndDrawNothing) {
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--seed"},
        {"--seed", "65536"},
        {"--seed", "-1"},
        {"--seed", "x"},
        {"--max-days", "-3"},
        {"--scale", "0"},
        {"--headless", "extra"},
        // A continued game takes its seed and keys from its record and goes on in it.
        {"--continue", "--seed", "3"},
        {"--continue", "game.keys", "--keys", "other.keys"},
        {"--record", "other.keys", "--continue"},
        // A watch plays its record as it was played, in the window, never recorded.
        {"--watch", "game.keys", "--headless"},
        {"--watch", "game.keys", "--seed", "3"},
        {"--watch", "game.keys", "--keys", "other.keys"},
        {"--watch", "game.keys", "--record", "other.keys"},
        {"--watch", "game.keys", "--continue"},
    };
    for (const auto& args : cases) {
        const RunResult r = run_porssipeli(args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_EQ(r.out, "") << args[0];
        EXPECT_EQ(line_count(r.err), 1) << r.err;
        EXPECT_NE(r.err.find("--help"), std::string::npos) << r.err;
    }
}

TEST(Errors, BadKeyScriptsExitTwoNamingFileAndLine) {
    const std::string dir = temp_dir("badkeys");
    const std::string path = dir + "/keys.txt";
    write_file(path, "0 space\n# fine\n10 jump\n");
    const std::string dump = dir + "/dump.json";
    RunResult r = run_porssipeli({"--headless", "--keys", path, "--dump-state", dump});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(line_count(r.err), 1);
    EXPECT_NE(r.err.find(path + ":3:"), std::string::npos) << r.err;
    EXPECT_FALSE(file_exists(dump));

    r = run_porssipeli({"--headless", "--keys", dir + "/missing.txt"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(dir + "/missing.txt"), std::string::npos) << r.err;
}

// A record to watch is read as --keys reads a script, before any window: a malformed line, a
// missing file or a record without its seed is one line naming it, exit 2, and nothing written.
// No output may be the record itself.
TEST(Errors, ARecordThatCannotBeWatchedIsToldInOneLineBeforeAnyWindow) {
    const std::string dir = temp_dir("badwatch");
    const std::string path = dir + "/game.keys";
    const std::string dump = dir + "/dump.json";
    const struct {
        std::string text;  // none: the record is missing
        std::string said;
    } cases[] = {
        {"seed 4\n0 space\n# fine\n10 jump\n", path + ":4: unknown key 'jump'"},
        {"0 space\n0 space\n", path + ":1: no seed line: not the record of a game"},
        {"", path + ": "},
    };
    for (const auto& c : cases) {
        if (c.text.empty())
            std::filesystem::remove(path);
        else
            write_file(path, c.text);
        // No X display: the record is told first, so no window is ever tried.
        const RunResult r = run_porssipeli({"--watch", path, "--dump-state", dump});
        EXPECT_EQ(r.status, 2) << c.said;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(line_count(r.err), 1) << r.err;
        EXPECT_EQ(r.err.rfind("porssipeli: " + c.said, 0), 0u) << r.err;
        EXPECT_FALSE(file_exists(dump));
    }
    write_file(path, "seed 4\n0 space\n");
    for (const char* output : {"--dump-state", "--screenshot"}) {
        const RunResult r = run_porssipeli({"--watch", path, output, path});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, std::string("porssipeli: --watch and ") + output + " name the same file " +
                             path + "\n");
    }
    EXPECT_EQ(read_file(path), "seed 4\n0 space\n");
}

TEST(Errors, UnwritableOutputsExitOneAfterTheGameLeavingNoFile) {
    const std::string dir = temp_dir("unwritable");
    write_file(dir + "/keys.txt", std::string(kScreenKeys) + "2 esc\n");
    const std::string keys = dir + "/keys.txt";
    // A directory where the file should go, and a name too long for the file system: only the
    // write finds them, after the game. A folder that does not exist is told before the game
    // (exit 2, no farewell).
    const std::string taken = dir + "/taken";
    std::filesystem::create_directory(taken);
    const struct {
        std::string target;
        int status;
    } targets[] = {{taken, 1}, {dir + "/" + std::string(300, 'x'), 1}, {dir + "/no/such/file", 2}};
    for (const char* option : {"--dump-state", "--screenshot"}) {
        for (const auto& t : targets) {
            const RunResult r =
                run_porssipeli({"--headless", "--seed", "1", "--keys", keys, option, t.target});
            EXPECT_EQ(r.status, t.status) << option << " " << t.target;
            EXPECT_EQ(r.out, t.status == 1 ? kFarewell : "");
            EXPECT_EQ(line_count(r.err), 1) << r.err;
            // The name, cut short where it is long.
            EXPECT_NE(r.err.find(t.target.substr(0, dir.size() + 40)), std::string::npos) << r.err;
        }
    }
    std::vector<std::string> left = list_dir(dir);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"keys.txt", "taken"}));
    EXPECT_TRUE(list_dir(taken).empty());
}

TEST(Errors, HelpReadsAsAShortManual) {
    const RunResult r = run_porssipeli({"--help"});
    ASSERT_EQ(r.status, 0);
    const std::string& help = r.out;
    // Each option with its value in plain words, at the start of its own line.
    for (const char* option :
         {"--seed N ", "--headless ", "--keys FILE ", "--record FILE ", "--continue [FILE] ",
          "--watch FILE ", "--max-days N ", "--dump-state FILE ", "--screenshot FILE ",
          "--scale N ", "--fullscreen ", "--help ", "--version "})
        EXPECT_NE(help.find(std::string("\n  ") + option), std::string::npos) << option;
    EXPECT_NE(help.find("0..65535"), std::string::npos);
    // None of the option library's jargon.
    for (const char* jargon : {"UINT", "INT", "TEXT", "OPTIONS:", "Excludes", "REQUIRED"})
        EXPECT_EQ(help.find(jargon), std::string::npos) << jargon;
    // The game's keys, the window's keys, and where to read more.
    for (const char* word : {"Up, Down", "Right, Left", "k, e", "Esc", "F11", "F12", "Pause",
                             "man 6 porssipeli", "automation.md", ".local/state/porssipeli"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
    // It fits a terminal of 80 columns.
    size_t start = 0;
    for (size_t end = help.find('\n'); end != std::string::npos;
         start = end + 1, end = help.find('\n', start)) {
        const std::string line = help.substr(start, end - start);
        size_t columns = 0;
        for (unsigned char c : line) columns += (c & 0xC0) != 0x80;
        EXPECT_LT(columns, 80u) << line;
    }
    EXPECT_EQ(help.back(), '\n');
}

TEST(Errors, HelpAndVersionExitZero) {
    RunResult r = run_porssipeli({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--dump-state"), std::string::npos);
    r = run_porssipeli({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("porssipeli ", 0), 0u);
}

}  // namespace
