// The title, help and winner screens in whole headless runs: what the dump and the screenshot
// show when the keys run out on them, and that their keys never reach play. Each dump is also the
// rules model's whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_util.h"
#include "model_runs.h"

namespace {

struct Outcome {
    RunResult result;
    nlohmann::json dump;
    std::vector<uint8_t> screen;
};

Outcome run_script(const std::string& name, const std::string& keys,
                   std::vector<std::string> extra = {}) {
    const std::string dir = temp_dir(name);
    write_file(dir + "/keys.txt", keys);
    std::vector<std::string> args = {"--headless",       "--keys",           dir + "/keys.txt",
                                     "--dump-state",     dir + "/dump.json", "--screenshot",
                                     dir + "/screen.png"};
    args.insert(args.end(), extra.begin(), extra.end());
    Outcome r;
    r.result = run_porssipeli(args);
    EXPECT_EQ(r.result.status, 0) << r.result.err;
    r.dump = read_json(dir + "/dump.json");
    r.screen = read_png_indexes(dir + "/screen.png");
    EXPECT_EQ(r.screen.size(), 640u * 480u);
    return r;
}

uint8_t pixel(const Outcome& r, int x, int y) { return r.screen[static_cast<size_t>(y * 640 + x)]; }

TEST(Screens, KeysRunningOutOnTheTitleOrHelpScreenEndBeforePlay) {
    for (const char* keys : {"seed 8\n", "seed 8\n0 space\n"}) {
        SCOPED_TRACE(keys);
        const Outcome r = run_script("title", keys);
        EXPECT_EQ(r.dump["end"], "keys-exhausted");
        EXPECT_EQ(r.dump["year"], 0);
        EXPECT_EQ(r.dump["passes"], 0);
        EXPECT_EQ(r.dump["days_run"], 0);
        EXPECT_TRUE(r.dump["winner"].is_null());
        EXPECT_EQ(r.dump["industry_trend"], nlohmann::json({0, 0, 0, 0}));
        EXPECT_FALSE(r.result.out.empty());  // the farewell follows as after any ending
        // The box the run ended on, and no main screen around it.
        EXPECT_EQ(pixel(r, 20, 80), 4);
        EXPECT_EQ(pixel(r, 538, 398), 12);
        EXPECT_EQ(pixel(r, 1, 30), 0);
        EXPECT_EQ(pixel(r, 600, 479), 0);
        expect_dump(r.dump, run_model(keys, {}), keys);
    }
}

TEST(Screens, EscAndExtendedKeysOnTheScreensOnlyMoveOn) {
    // Two downs would move the cursor if either screen left a code for play; two Escs would end
    // the game before its first pass if they quit.
    const struct {
        const char* keys;
        int passes;
    } cases[] = {
        {"seed 9\n0 esc\n0 esc\n4 esc\n", 5},
        {"seed 9\n0 down\n0 down\n6 esc\n", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        const Outcome r = run_script("moveon", c.keys);
        EXPECT_EQ(r.dump["end"], "esc");
        EXPECT_EQ(r.dump["year"], 2000);
        EXPECT_EQ(r.dump["passes"], c.passes);
        EXPECT_EQ(r.dump["cursor"], 0);
        expect_dump(r.dump, run_model(c.keys, {}), c.keys);
    }
}

TEST(Screens, KeysRunningOutOnTheWinnerBoxStillNameTheWinner) {
    // The winner replay without its closing "q": seed 26 at 50 passes a day, investor 8 wins.
    std::string keys = read_file(std::string(PORSSIPELI_GOLDEN_DIR) + "/winner.keys");
    const size_t q = keys.find(" q\n");
    ASSERT_NE(q, std::string::npos);
    keys.erase(keys.rfind('\n', q) + 1);
    const Outcome r = run_script("winner", keys, {"--max-days", "10800"});
    EXPECT_EQ(r.dump["end"], "keys-exhausted");
    EXPECT_EQ(r.dump["winner"], 8);
    EXPECT_EQ(r.dump["year"], 2010);
    // The winner box over the main screen, which shows beside it.
    EXPECT_EQ(pixel(r, 20, 80), 4);
    EXPECT_EQ(pixel(r, 338, 398), 12);
    EXPECT_NE(pixel(r, 341, 200), 4);
    expect_dump(r.dump, run_model(keys, 10800), "winner");
}

}  // namespace
