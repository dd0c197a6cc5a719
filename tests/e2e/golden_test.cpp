// Golden replays: seeded key scripts whose dumps and screenshot pixel hashes are committed under
// tests/e2e/golden, so that any change in behaviour shows. A replay whose output differs fails.
//
// To regenerate on purpose (say why in the commit):
//     PORSSIPELI_REGENERATE_GOLDEN=1 build-asan/tests/e2e/test_e2e --gtest_filter='Golden/*'
// which rewrites NAME.dump.json, NAME.screen.fnv (FNV-1a 64 of the 640x480 palette indexes)
// and NAME.png (the screenshot, to check by eye) next to each NAME.keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "e2e_util.h"

namespace {

struct Golden {
    const char* name;
    const char* max_days;  // empty: the script ends the run
};

const Golden kGoldens[] = {
    {"quiet_start", "3"},  // three days at the start speed, no keys
    {"trading", "400"},    // fast days, trades and cursor moves through a year
    {"speed_esc", ""},     // speed keys both ways and cursor moves, then Esc mid-day
    {"winner", "10800"},   // fast days until a computer investor passes the mark
    {"questions", "200"},  // a majority holding and the board questions it brings
};

void PrintTo(const Golden& g, std::ostream* os) { *os << g.name; }

std::string pixel_hash(const std::vector<uint8_t>& indexes) {
    uint64_t h = 14695981039346656037ull;
    for (uint8_t b : indexes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%016llx\n", static_cast<unsigned long long>(h));
    return text;
}

// The top-level fields in which two dumps differ.
std::string differing_fields(const nlohmann::json& a, const nlohmann::json& b) {
    std::string names;
    for (auto it = a.begin(); it != a.end(); ++it)
        if (!b.contains(it.key()) || b[it.key()] != it.value()) names += it.key() + " ";
    for (auto it = b.begin(); it != b.end(); ++it)
        if (!a.contains(it.key())) names += it.key() + " ";
    return names;
}

class GoldenReplay : public ::testing::TestWithParam<Golden> {};

TEST_P(GoldenReplay, GivesTheCommittedDumpAndScreen) {
    const bool regenerate = std::getenv("PORSSIPELI_REGENERATE_GOLDEN") != nullptr;
    const std::string golden = PORSSIPELI_GOLDEN_DIR;
    const Golden& g = GetParam();
    const std::string base = golden + "/" + g.name;
    ASSERT_TRUE(file_exists(base + ".keys")) << base;
    const std::string dir = temp_dir(std::string("golden-") + g.name);
    std::vector<std::string> args = {"--headless",   "--keys",        base + ".keys",
                                     "--dump-state", dir + "/d.json", "--screenshot",
                                     dir + "/s.png"};
    if (*g.max_days) {
        args.push_back("--max-days");
        args.push_back(g.max_days);
    }
    const RunResult r = run_porssipeli(args);
    ASSERT_EQ(r.status, 0) << g.name << ": " << r.err;
    const std::string dump = read_file(dir + "/d.json");
    const std::vector<uint8_t> pixels = read_png_indexes(dir + "/s.png");
    ASSERT_EQ(pixels.size(), 640u * 480u) << g.name;
    if (regenerate) {
        write_file(base + ".dump.json", dump);
        write_file(base + ".screen.fnv", pixel_hash(pixels));
        write_file(base + ".png", read_file(dir + "/s.png"));
        return;
    }
    ASSERT_TRUE(file_exists(base + ".dump.json")) << base;
    const nlohmann::json expected = read_json(base + ".dump.json");
    const nlohmann::json actual = nlohmann::json::parse(dump);
    EXPECT_EQ(actual, expected) << g.name << " differs in: " << differing_fields(actual, expected);
    EXPECT_EQ(pixel_hash(pixels), read_file(base + ".screen.fnv")) << g.name;
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenReplay, ::testing::ValuesIn(kGoldens),
                         [](const ::testing::TestParamInfo<Golden>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
