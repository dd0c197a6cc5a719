// Continuing a game headless: a record closed mid-day replays up to the pass where it stopped
// (its final Esc dropped), to the dump and screen of the same keys played on; a record cut at
// any byte continues or is refused at its line, never crashes and is never changed; a won game
// and a missing one are refused in one line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "e2e_util.h"

namespace {

// A game of a few trades and a speed change, closed in the middle of its second day.
const char* const kRecord =
    "seed 4242\n0 space\n0 space\n40 down\n300 right\n301 right\n900 plus\n2000 left\n"
    "5300 esc\n";

int line_count(const std::string& s) {
    int n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

struct Ending {
    RunResult run;
    nlohmann::json dump;
    std::vector<uint8_t> screen;
};

Ending play(const std::string& dir, const std::string& name, std::vector<std::string> args) {
    args.insert(args.begin(), "--headless");
    args.insert(args.end(), {"--dump-state", dir + "/" + name + ".json", "--screenshot",
                             dir + "/" + name + ".png"});
    Ending e;
    e.run = run_porssipeli(args);
    if (e.run.status == 0) {
        e.dump = read_json(dir + "/" + name + ".json");
        e.screen = read_png_indexes(dir + "/" + name + ".png");
    }
    return e;
}

TEST(Continue, AGameClosedMidDayResumesAtThePassWhereItStopped) {
    const std::string dir = temp_dir("continue");
    const std::string record = dir + "/game.keys";
    // Closed: its final Esc. Crashed: no Esc, and a last line cut short.
    const std::string crashed = std::string(kRecord).substr(0, std::string(kRecord).size() - 9);
    for (const std::string& text : {std::string(kRecord), crashed + "53"}) {
        SCOPED_TRACE(text);
        write_file(record, text);
        const Ending continued = play(dir, "continued", {"--continue", record});
        ASSERT_EQ(continued.run.status, 0) << continued.run.err;
        EXPECT_EQ(continued.run.out, kFarewell);
        EXPECT_EQ(continued.run.err, "");
        // Headless, the continued game ends as its keys run out, in the pass it resumed at.
        EXPECT_EQ(continued.dump["end"], "keys-exhausted");
        const bool closed = text == kRecord;
        EXPECT_EQ(continued.dump["passes"], closed ? 5301 : 2002);
        // The same keys played on from the start, ending there.
        write_file(dir + "/same.keys", closed ? crashed + "5300 esc\n" : crashed + "2001 esc\n");
        const Ending same = play(dir, "same", {"--keys", dir + "/same.keys"});
        ASSERT_EQ(same.run.status, 0) << same.run.err;
        nlohmann::json want = same.dump;
        want["end"] = "keys-exhausted";
        EXPECT_EQ(continued.dump, want);
        ASSERT_EQ(continued.screen.size(), 640u * 480u);
        EXPECT_EQ(continued.screen, same.screen);
        // Headless, nothing goes on in the record.
        EXPECT_EQ(read_file(record), text);
    }
}

TEST(Continue, ARecordCutAtAnyByteContinuesOrIsRefusedAtItsLine) {
    const std::string dir = temp_dir("continue-cut");
    const std::string text = kRecord;
    const std::string record = dir + "/game.keys";
    const std::regex refusal("porssipeli: " + dir + "/game\\.keys:[0-9]+: [^\\n]+\\n");
    int continued = 0, refused = 0;
    for (size_t cut = 0; cut <= text.size(); ++cut) {
        SCOPED_TRACE(cut);
        const std::string part = text.substr(0, cut);
        write_file(record, part);
        const RunResult r =
            run_porssipeli({"--headless", "--continue", record, "--dump-state", dir + "/d.json"});
        ASSERT_TRUE(r.status == 0 || r.status == 2) << r.status << " " << r.err;
        if (r.status == 0) {
            ++continued;
            EXPECT_EQ(r.out, kFarewell);
            EXPECT_LE(read_json(dir + "/d.json")["passes"], 5301);
        } else {
            ++refused;
            EXPECT_EQ(r.out, "");
            EXPECT_TRUE(std::regex_match(r.err, refusal)) << r.err;
        }
        EXPECT_EQ(read_file(record), part);  // nothing is lost
    }
    // Up to the help screen's key there is no play to continue; from there on there is.
    EXPECT_EQ(refused, 26);
    EXPECT_EQ(continued, static_cast<int>(text.size()) + 1 - 26);
}

TEST(Continue, ADamagedRecordIsRefusedNamingItsLine) {
    const std::string dir = temp_dir("continue-damaged");
    struct Case {
        std::string text;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"seed 4242\n0 space\n0 space\n40 down\n41 jump\n", ":5: "},
        // An Esc in play ends the game: the keys after it cannot have been read.
        {"seed 4242\n0 space\n0 space\n40 esc\n50 down\n60 esc\n", ":5: "},
        {"0 space\n0 space\n40 down\n", ":1: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        write_file(dir + "/game.keys", c.text);
        const RunResult r = run_porssipeli(
            {"--headless", "--continue", dir + "/game.keys", "--dump-state", dir + "/d.json"});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(line_count(r.err), 1) << r.err;
        EXPECT_NE(r.err.find(dir + "/game.keys" + c.line), std::string::npos) << r.err;
        EXPECT_FALSE(file_exists(dir + "/d.json"));
        EXPECT_EQ(read_file(dir + "/game.keys"), c.text);
    }
}

TEST(Continue, AWonGameIsFinishedAndRefused) {
    const std::string dir = temp_dir("continue-won");
    const std::string golden = PORSSIPELI_GOLDEN_DIR;
    write_file(dir + "/won.keys", read_file(golden + "/winner.keys"));
    const RunResult r = run_porssipeli(
        {"--headless", "--continue", dir + "/won.keys", "--dump-state", dir + "/d.json"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    const nlohmann::json won = read_json(golden + "/winner.dump.json");
    // The winner was found at the start of the dump's day, whose date was never drawn: the
    // refusal gives the date on the screen, the day before.
    const int found = won["day"], found_year = won["year"];
    ASSERT_GT(found_year * 360 + found, 2000 * 360);
    const int day = found == 0 ? 359 : found - 1;
    const int year = found == 0 ? found_year - 1 : found_year;
    const std::string date = std::to_string(day % 30 + 1) + "." + std::to_string(day / 30 + 1) +
                             "." + std::to_string(year);
    EXPECT_EQ(r.err, "porssipeli: " + dir + "/won.keys: this game was won on " + date +
                         ": nothing to continue\n");
    EXPECT_FALSE(file_exists(dir + "/d.json"));
}

TEST(Continue, WithoutAnUnfinishedGameThereIsNothingToContinue) {
    const std::string dir = temp_dir("continue-none");
    setenv("XDG_STATE_HOME", dir.c_str(), 1);
    const RunResult r = run_porssipeli({"--headless", "--continue"});
    unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "porssipeli: no unfinished game to continue in " + dir + "/porssipeli\n");
}

}  // namespace
