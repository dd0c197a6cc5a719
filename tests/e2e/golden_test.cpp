// Golden replays: seeded key scripts under tests/e2e/golden, each with the dump and the screen
// (NAME.dump.json, NAME.png) that its headless run must give. The run's dump must be the rules
// model's (support/rules_model.h) and the committed one's, and its screen the committed PNG's,
// pixel for pixel; where the screens differ, a picture of the differences is written to
// golden-diff/ in the build's tests/e2e folder, beside the run's own screen.
//
// To regenerate on purpose (say why in the commit):
//     PORSSIPELI_REGENERATE_GOLDEN=1 build-asan/tests/e2e/test_e2e --gtest_filter='Golden/*'
// which rewrites NAME.dump.json and NAME.png next to each NAME.keys, but only where the run
// agrees with the rules model: a dump that the rules do not give is never written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "e2e_util.h"
#include "golden_pixels.h"
#include "model_runs.h"

namespace {

const std::vector<Golden> kGoldens = read_goldens(PORSSIPELI_GOLDEN_DIR);

class GoldenReplay : public ::testing::TestWithParam<Golden> {};

TEST_P(GoldenReplay, FollowsTheRulesAndGivesTheCommittedDumpAndScreen) {
    const bool regenerate = std::getenv("PORSSIPELI_REGENERATE_GOLDEN") != nullptr;
    const Golden& g = GetParam();
    const std::string base = std::string(PORSSIPELI_GOLDEN_DIR) + "/" + g.name;
    ASSERT_TRUE(file_exists(base + ".keys")) << base;
    const std::string dir = temp_dir("golden-" + g.name);
    std::vector<std::string> args = {"--headless",   "--keys",        base + ".keys",
                                     "--dump-state", dir + "/d.json", "--screenshot",
                                     dir + "/s.png"};
    if (g.max_days) {
        args.push_back("--max-days");
        args.push_back(std::to_string(*g.max_days));
    }
    const RunResult r = run_porssipeli(args);
    ASSERT_EQ(r.status, 0) << g.name << ": " << r.err;
    const nlohmann::json dump = read_json(dir + "/d.json");
    const std::vector<uint8_t> pixels = read_png_indexes(dir + "/s.png");
    ASSERT_EQ(pixels.size(), 640u * 480u) << g.name;

    const nlohmann::json rules = run_model(read_file(base + ".keys"), g.max_days).dump();
    const std::string against_rules = differing_fields(dump, rules);
    if (regenerate) {
        ASSERT_EQ(against_rules, "")
            << g.name
            << ": the run (first) disagrees with the rules model (second); nothing written";
        write_file(base + ".dump.json", read_file(dir + "/d.json"));
        write_file(base + ".png", read_file(dir + "/s.png"));
        return;
    }
    EXPECT_EQ(against_rules, "") << g.name << ": the run (first) against the rules model (second)";
    ASSERT_TRUE(file_exists(base + ".dump.json")) << base;
    const nlohmann::json committed = read_json(base + ".dump.json");
    EXPECT_EQ(differing_fields(committed, rules), "")
        << g.name << ": the committed dump (first) against the rules model (second)";
    EXPECT_EQ(differing_fields(dump, committed), "")
        << g.name << ": the run (first) against the committed dump (second)";

    const std::vector<uint8_t> expected = read_png_indexes(base + ".png");
    ASSERT_EQ(expected.size(), 640u * 480u) << base << ".png is no 640x480 screen";
    ASSERT_EQ(std::count(expected.begin(), expected.end(), uint8_t{255}), 0)
        << base << ".png has colours outside the palette";
    const ScreenComparison screens = compare_screens(expected, pixels);
    if (screens.differing == 0) return;
    const std::string diff_dir = PORSSIPELI_GOLDEN_DIFF_DIR;
    std::filesystem::create_directories(diff_dir);
    const std::string diff = diff_dir + "/" + g.name + ".diff.png";
    write_file(diff_dir + "/" + g.name + ".png", read_file(dir + "/s.png"));
    EXPECT_TRUE(write_difference_png(expected, pixels, diff)) << diff;
    ADD_FAILURE() << g.name << ": the run's screen against " << base
                  << ".png: " << screens.describe() << " the differences are drawn in " << diff
                  << ", the run's screen is beside it";
}

// Every script in the folder is one of the replays listed, so none is left unchecked, and every
// replay has its script, dump and screen.
TEST(GoldenFolder, HoldsExactlyTheListedReplays) {
    std::set<std::string> in_folder, scripts;
    for (const auto& entry : std::filesystem::directory_iterator(PORSSIPELI_GOLDEN_DIR)) {
        const std::filesystem::path& path = entry.path();
        in_folder.insert(path.filename().string());
        if (path.extension() == ".keys") scripts.insert(path.filename().string());
    }
    std::set<std::string> expected = {"replays.txt"};
    for (const Golden& g : kGoldens)
        for (const char* ending : {".keys", ".dump.json", ".png"}) expected.insert(g.name + ending);
    for (const std::string& keys : scripts)
        EXPECT_TRUE(expected.count(keys)) << keys << " is not among the replays run";
    EXPECT_EQ(in_folder, expected);
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenReplay, ::testing::ValuesIn(kGoldens),
                         [](const ::testing::TestParamInfo<Golden>& info) {
                             return info.param.name;
                         });

}  // namespace
