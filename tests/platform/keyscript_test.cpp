/*
 * Feeds script text to the parser and checks the seed, passes and keys that come out, or the error
 * that names the file and line. Names are also turned from key to text and back, since a recorded
 * run must replay as the same keys. Most cases parse strings in memory under the made-up name
 * keys.txt; the last one asks for a path that cannot be read.
 */
#include "platform/keyscript.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

KeyScript parse_ok(const std::string& text) {
    const KeyScriptResult r = parse_key_script(text, "keys.txt");
    EXPECT_TRUE(r.ok) << r.error;
    return r.script;
}

TEST(KeyScript, EveryNameReadsAsItsKey) {
    const struct {
        const char* name;
        Key key;
    } cases[] = {
        {"esc", {false, 27}},  {"plus", {false, 43}},  {"minus", {false, 45}},
        {"up", {true, 72}},    {"down", {true, 80}},   {"left", {true, 75}},
        {"right", {true, 77}}, {"k", {false, 107}},    {"e", {false, 101}},
        {"q", {false, 113}},   {"space", {false, 32}}, {"enter", {false, 13}},
        {"1", {false, 1}},     {"255", {false, 255}},  {"75", {false, 75}},
        {"ext:0", {true, 0}},  {"ext:72", {true, 72}}, {"ext:255", {true, 255}},
    };
    for (const auto& c : cases) {
        // Pass 7 is the same in each case, so only the key name varies.
        const KeyScript s = parse_ok(std::string("7 ") + c.name + "\n");
        ASSERT_EQ(s.events.size(), 1u) << c.name;
        EXPECT_EQ(s.events[0].pass, 7u) << c.name;
        EXPECT_EQ(s.events[0].key, c.key) << c.name;
    }
}

TEST(KeyScript, NamesRoundTripThroughKeyName) {
    // Starts at 1 because plain code 0 is not a key in a script: "1 0" is among the malformed
    // lines below, while ext:0 is accepted.
    for (int code = 1; code <= 255; ++code) {
        for (bool extended : {false, true}) {
            const Key key{extended, static_cast<uint8_t>(code)};
            EXPECT_EQ(parse_key_name(key_name(key)), key) << key_name(key);
        }
    }
    EXPECT_EQ(key_name(Key{true, 72}), "up");
    EXPECT_EQ(key_name(Key{false, 32}), "space");
    EXPECT_EQ(key_name(Key{false, 'K'}), "75");
    EXPECT_EQ(key_name(Key{true, 59}), "ext:59");
}

TEST(KeyScript, CommentsBlankLinesSeedAndLineEnds) {
    // The text opens with a UTF-8 byte order mark, mixes CRLF and LF, and its last line has no
    // line end.
    const KeyScript s = parse_ok(
        "\xEF\xBB\xBF# a replay\r\n"
        "seed 1234   # the world\r\n"
        "\r\n"
        "   \t\n"
        "0 space\r\n"
        "0\tspace # help screen\n"
        "120 right\n"
        "120 left\n"
        "18446744073709551615 esc");
    ASSERT_TRUE(s.seed);
    EXPECT_EQ(*s.seed, 1234);
    ASSERT_EQ(s.events.size(), 5u);
    EXPECT_EQ(s.events[1].pass, 0u);
    EXPECT_EQ(s.events[2].key, kKeyRight);
    EXPECT_EQ(s.events[3].pass, 120u);
    // 18446744073709551615 is the largest 64-bit pass; one more is refused as malformed below.
    EXPECT_EQ(s.events[4].pass, UINT64_MAX);
    EXPECT_FALSE(parse_ok("").seed);
    // Tests that a seed is present, not its value: seed 0 counts as given, unlike the empty script
    // above.
    EXPECT_TRUE(parse_ok("seed 0\n").seed);
    EXPECT_EQ(*parse_ok("seed 65535\n").seed, 65535);
}

// Line numbers count from 1 and include comments and blank lines, so the seed after "# c" and an
// empty line is reported at 3.
TEST(KeyScript, MalformedLinesNameFileAndLine) {
    const struct {
        const char* text;
        int line;
    } cases[] = {
        {"0 space\nbogus\n", 2},
        {"0\n", 1},
        {"0 space extra\n", 1},
        {"-1 space\n", 1},
        {"+1 space\n", 1},
        {"1x space\n", 1},
        {"18446744073709551616 esc\n", 1},
        {"5 esc\n4 esc\n", 2},
        {"1 0\n", 1},
        {"1 256\n", 1},
        {"1 ext:256\n", 1},
        {"1 ext:\n", 1},
        {"1 ext:-1\n", 1},
        {"1 ESC\n", 1},
        {"1 Up\n", 1},
        {"1 0x41\n", 1},
        {"# c\n\nseed 70000\n", 3},
        {"seed 1\nseed 2\n", 2},
        {"0 esc\nseed 1\n", 2},
        {"seed\n", 1},
        {"seed x\n", 1},
    };
    for (const auto& c : cases) {
        const KeyScriptResult r = parse_key_script(c.text, "keys.txt");
        EXPECT_FALSE(r.ok) << c.text;
        // Searching backwards from position 0 can match only at the start, so this checks the
        // prefix and leaves the wording after it free.
        EXPECT_EQ(r.error.rfind("keys.txt:" + std::to_string(c.line) + ": ", 0), 0u)
            << c.text << " -> " << r.error;
    }
}

TEST(KeyScript, UnreadableFileIsAnError) {
    const KeyScriptResult r = read_key_script("/nonexistent/dir/keys.txt");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("/nonexistent/dir/keys.txt"), std::string::npos);
}

}  // namespace
