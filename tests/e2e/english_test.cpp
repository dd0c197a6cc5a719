// The game in English (--lang en): its screens against committed goldens (golden_english/, pixel
// for pixel as the Finnish ones are), the same game underneath as in Finnish (the same dump but
// for the fields of translated text, and a record made in English replaying in Finnish to the
// Finnish dump byte for byte), Finnish without --lang whatever the locale, and --lang refused for
// anything but fi and en.
//
// To regenerate the English goldens on purpose (say why in the commit):
//     PORSSIPELI_REGENERATE_GOLDEN=1 build-asan/tests/e2e/test_e2e --gtest_filter='English*'
// which rewrites NAME.dump.json and NAME.png beside golden_english/replays.txt, but only where
// the English run's dump is the Finnish run's but for the translated fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_util.h"
#include "golden_pixels.h"
#include "model_runs.h"

namespace {

const std::string kE2eDir = std::string(PORSSIPELI_GOLDEN_DIR) + "/..";
const std::string kEnglishDir = kE2eDir + "/golden_english";

// The fields of the dump that hold translated text; every other field is the same in English.
const std::set<std::string> kTranslated = {"industry_name", "question_line1", "question_line2"};

struct EnglishGolden {
    std::string name;
    std::string keys;  // under tests/e2e
    std::optional<uint64_t> max_days;
};

void PrintTo(const EnglishGolden& g, std::ostream* os) { *os << g.name; }

std::vector<EnglishGolden> read_english_goldens() {
    std::vector<EnglishGolden> goldens;
    std::istringstream lines(read_file(kEnglishDir + "/replays.txt"));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        EnglishGolden g;
        std::string days;
        fields >> g.name >> g.keys >> days;
        if (days != "-") g.max_days = std::stoull(days);
        goldens.push_back(g);
    }
    return goldens;
}

// A headless run of a key script, in a language when one is given, with its files in dir.
RunResult run_script(const std::string& keys, std::optional<uint64_t> max_days,
                     const std::string& dir, const std::vector<std::string>& more) {
    std::vector<std::string> args = {"--headless",    "--keys",       keys,          "--dump-state",
                                     dir + "/d.json", "--screenshot", dir + "/s.png"};
    if (max_days) {
        args.push_back("--max-days");
        args.push_back(std::to_string(*max_days));
    }
    args.insert(args.end(), more.begin(), more.end());
    return run_porssipeli(args);
}

// The dump without the fields of translated text.
nlohmann::json untranslated(nlohmann::json dump) {
    for (const std::string& field : kTranslated) dump.erase(field);
    return dump;
}

// The Finnish dump of the same script against the English one: every field the same but the
// translated ones, and of those every one that holds text differs.
void expect_same_game(const nlohmann::json& english, const nlohmann::json& finnish,
                      const std::string& what) {
    EXPECT_EQ(differing_fields(untranslated(english), untranslated(finnish)), "")
        << what << ": the English dump (first) against the Finnish one (second)";
    for (const std::string& field : kTranslated) {
        ASSERT_TRUE(english.contains(field)) << what << ": " << field;
        if (finnish[field] != "") {
            EXPECT_NE(english[field], finnish[field]) << what << ": " << field;
        }
    }
}

const std::vector<EnglishGolden> kEnglishGoldens = read_english_goldens();

class EnglishScreens : public ::testing::TestWithParam<EnglishGolden> {};

TEST_P(EnglishScreens, GiveTheCommittedScreenAndTheFinnishGameUnderneath) {
    const bool regenerate = std::getenv("PORSSIPELI_REGENERATE_GOLDEN") != nullptr;
    const EnglishGolden& g = GetParam();
    const std::string keys = kE2eDir + "/" + g.keys;
    ASSERT_TRUE(file_exists(keys)) << keys;
    const std::string en_dir = temp_dir("english-" + g.name);
    const std::string fi_dir = temp_dir("finnish-" + g.name);
    const RunResult en = run_script(keys, g.max_days, en_dir, {"--lang", "en"});
    ASSERT_EQ(en.status, 0) << g.name << ": " << en.err;
    const RunResult fi = run_script(keys, g.max_days, fi_dir, {});
    ASSERT_EQ(fi.status, 0) << g.name << ": " << fi.err;
    const nlohmann::json dump = read_json(en_dir + "/d.json");
    const nlohmann::json finnish = read_json(fi_dir + "/d.json");
    const std::string base = kEnglishDir + "/" + g.name;
    if (regenerate) {
        ASSERT_EQ(differing_fields(untranslated(dump), untranslated(finnish)), "")
            << g.name << ": the English game is not the Finnish one; nothing written";
        write_file(base + ".dump.json", read_file(en_dir + "/d.json"));
        write_file(base + ".png", read_file(en_dir + "/s.png"));
        return;
    }
    expect_same_game(dump, finnish, g.name);
    ASSERT_TRUE(file_exists(base + ".dump.json")) << base;
    EXPECT_EQ(differing_fields(dump, read_json(base + ".dump.json")), "")
        << g.name << ": the run (first) against the committed dump (second)";

    const std::vector<uint8_t> pixels = read_png_indexes(en_dir + "/s.png");
    const std::vector<uint8_t> expected = read_png_indexes(base + ".png");
    ASSERT_EQ(expected.size(), 640u * 480u) << base << ".png is no 640x480 screen";
    // The English screen is a screen of its own, not the Finnish one.
    EXPECT_NE(compare_screens(read_png_indexes(fi_dir + "/s.png"), pixels).differing, 0u) << g.name;
    const ScreenComparison screens = compare_screens(expected, pixels);
    if (screens.differing == 0) return;
    const std::string diff_dir = PORSSIPELI_GOLDEN_DIFF_DIR;
    std::filesystem::create_directories(diff_dir);
    const std::string diff = diff_dir + "/english-" + g.name + ".diff.png";
    write_file(diff_dir + "/english-" + g.name + ".png", read_file(en_dir + "/s.png"));
    EXPECT_TRUE(write_difference_png(expected, pixels, diff)) << diff;
    ADD_FAILURE() << g.name << ": the run's screen against " << base
                  << ".png: " << screens.describe() << " the differences are drawn in " << diff;
}

INSTANTIATE_TEST_SUITE_P(English, EnglishScreens, ::testing::ValuesIn(kEnglishGoldens),
                         [](const ::testing::TestParamInfo<EnglishGolden>& info) {
                             return info.param.name;
                         });

// Every file in the folder belongs to a replay listed, and every replay has its dump and screen.
TEST(EnglishGoldenFolder, HoldsExactlyTheListedReplays) {
    std::set<std::string> in_folder;
    for (const auto& entry : std::filesystem::directory_iterator(kEnglishDir))
        in_folder.insert(entry.path().filename().string());
    std::set<std::string> expected = {"replays.txt"};
    for (const EnglishGolden& g : kEnglishGoldens) {
        expected.insert(g.name + ".dump.json");
        expected.insert(g.name + ".png");
        if (g.keys.rfind("golden_english/", 0) == 0)
            expected.insert(g.keys.substr(std::string("golden_english/").size()));
    }
    EXPECT_EQ(in_folder, expected);
}

const std::vector<Golden> kFinnishGoldens = read_goldens(PORSSIPELI_GOLDEN_DIR);

class SameGameInEnglish : public ::testing::TestWithParam<Golden> {};

// Each Finnish golden's script: in English the committed Finnish dump but for the translated
// fields; the key record the English run writes, replayed in Finnish, gives the Finnish run's
// dump byte for byte.
TEST_P(SameGameInEnglish, AsTheFinnishGoldenAndItsRecordReplaysInFinnish) {
    const Golden& g = GetParam();
    const std::string keys = std::string(PORSSIPELI_GOLDEN_DIR) + "/" + g.name + ".keys";
    const std::string en_dir = temp_dir("same-en-" + g.name);
    const std::string fi_dir = temp_dir("same-fi-" + g.name);
    const std::string replay_dir = temp_dir("same-replay-" + g.name);
    const std::string record = en_dir + "/record.keys";
    const RunResult en = run_script(keys, g.max_days, en_dir, {"--lang", "en", "--record", record});
    ASSERT_EQ(en.status, 0) << g.name << ": " << en.err;
    expect_same_game(read_json(en_dir + "/d.json"),
                     read_json(std::string(PORSSIPELI_GOLDEN_DIR) + "/" + g.name + ".dump.json"),
                     g.name);

    const RunResult fi = run_script(keys, g.max_days, fi_dir, {"--lang", "fi"});
    ASSERT_EQ(fi.status, 0) << g.name << ": " << fi.err;
    const RunResult replay = run_script(record, g.max_days, replay_dir, {});
    ASSERT_EQ(replay.status, 0) << g.name << ": " << replay.err;
    const std::string finnish_dump = read_file(fi_dir + "/d.json");
    ASSERT_FALSE(finnish_dump.empty());
    EXPECT_EQ(read_file(replay_dir + "/d.json"), finnish_dump)
        << g.name << ": the English record replayed in Finnish against the Finnish run";
    // --lang fi is the default.
    EXPECT_EQ(differing_fields(
                  read_json(fi_dir + "/d.json"),
                  read_json(std::string(PORSSIPELI_GOLDEN_DIR) + "/" + g.name + ".dump.json")),
              "")
        << g.name;
}

INSTANTIATE_TEST_SUITE_P(Goldens, SameGameInEnglish, ::testing::ValuesIn(kFinnishGoldens),
                         [](const ::testing::TestParamInfo<Golden>& info) {
                             return info.param.name;
                         });

// Without --lang the game is Finnish whatever the locale says: the Finnish golden's screen and
// the Finnish farewell under an English locale; with --lang en the farewell is English.
TEST(EnglishChoice, OnlyLangMakesTheGameEnglish) {
    setenv("LANG", "en_US.UTF-8", 1);
    setenv("LC_ALL", "en_US.UTF-8", 1);
    const std::string dir = temp_dir("english-locale");
    const std::string base = std::string(PORSSIPELI_GOLDEN_DIR) + "/quiet_start";
    const RunResult r = run_script(base + ".keys", 3, dir, {});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(compare_screens(read_png_indexes(base + ".png"), read_png_indexes(dir + "/s.png"))
                  .describe(),
              "");
    EXPECT_EQ(r.out, kFarewell);

    const RunResult en =
        run_script(base + ".keys", 3, temp_dir("english-farewell"), {"--lang", "en"});
    ASSERT_EQ(en.status, 0) << en.err;
    EXPECT_NE(en.out, kFarewell);
    for (const char* part : {"Game by: ", "Maybe not quite the best game ever",
                             "Well, thanks anyway (don't know exactly what for"})
        EXPECT_NE(en.out.find(part), std::string::npos) << part << " in " << en.out;
    unsetenv("LANG");
    unsetenv("LC_ALL");
}

// A game recorded in Finnish goes on in English (--continue --lang en) as it goes on in Finnish:
// the same dump but for the translated fields, the English farewell, and the record's new lines
// the same in both.
TEST(EnglishChoice, AFinnishRecordContinuesInEnglish) {
    const std::string fi_dir = temp_dir("continue-fi");
    const std::string en_dir = temp_dir("continue-en");
    for (const std::string& dir : {fi_dir, en_dir})
        write_file(dir + "/game.keys", kClosedMidDayRecord);
    const auto go_on = [](const std::string& dir, std::vector<std::string> more) {
        std::vector<std::string> args = {"--headless",   "--continue", dir + "/game.keys",
                                         "--max-days",   "3",          "--dump-state",
                                         dir + "/d.json"};
        args.insert(args.end(), more.begin(), more.end());
        return run_porssipeli(args);
    };
    const RunResult fi = go_on(fi_dir, {});
    ASSERT_EQ(fi.status, 0) << fi.err;
    const RunResult en = go_on(en_dir, {"--lang", "en"});
    ASSERT_EQ(en.status, 0) << en.err;
    EXPECT_EQ(fi.out, kFarewell);
    EXPECT_EQ(en.out.find("Game by: "), 0u) << en.out;
    expect_same_game(read_json(en_dir + "/d.json"), read_json(fi_dir + "/d.json"), "continued");
    EXPECT_EQ(read_file(en_dir + "/game.keys"), read_file(fi_dir + "/game.keys"));
}

TEST(EnglishChoice, LangTakesOnlyFiOrEn) {
    const struct {
        std::vector<std::string> args;
        const char* said;
    } cases[] = {
        {{"--lang", "de"}, "--lang must be fi or en, not 'de'"},
        {{"--lang", "EN"}, "--lang must be fi or en, not 'EN'"},
        {{"--lang", "english"}, "--lang must be fi or en, not 'english'"},
        {{"--lang", "fi_FI"}, "--lang must be fi or en, not 'fi_FI'"},
        {{"--lang=", "--headless"}, "--lang needs a value"},
        {{"--lang"}, "--lang needs a value"},
        {{"--lang", "en", "--lang", "fi"}, "--lang is given twice"},
        {{"--games", "--lang", "en"}, "--games lists the games kept and plays none"},
    };
    for (const auto& c : cases) {
        const RunResult r = run_porssipeli(c.args);
        EXPECT_EQ(r.status, 2) << c.said;
        EXPECT_EQ(r.out, "") << c.said;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    }
}

}  // namespace
