/*
 * Fixes what key-script text means: the names and codes of keys, passes that may repeat but not go
 * back, an optional seed ahead of the keys, the limits on size, and the exact wording of several
 * errors. Text reaches the parser as one string, piece by piece through KeyScriptParser, or by
 * path through read_key_script, and the ways are compared with each other so that how the input is
 * cut up or encoded cannot change the result. The tests share no state; parse_ok serves those that
 * expect a script to be accepted.
 */
#include "run/keyscript.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <thread>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Uses EXPECT because gtest's ASSERT macros cannot stand in a function that returns a value. After
// a failed parse the caller still goes on with the script, so callers assert the number of events
// before indexing them.
KeyScript parse_ok(const std::string& text) {
    const KeyScriptResult r = parse_key_script(text, "keys.txt");
    EXPECT_TRUE(r.ok) << r.error;
    return r.script;
}

// The codes written out as the key-script format gives them, not taken from the key table: a
// code changed in the table would change what every script and record means.
TEST(KeyScript, EveryNameReadsAsItsKey) {
    // A bare number is a key code and not a character: "1" is code 1, while the character '1'
    // would be 49. The same number with ext: is another key, so 75 is a capital K and ext:75 is
    // left.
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
        const KeyScript s = parse_ok(std::string("7 ") + c.name + "\n");
        ASSERT_EQ(s.events.size(), 1u) << c.name;
        EXPECT_EQ(s.events[0].pass, 7u) << c.name;
        EXPECT_EQ(s.events[0].key, c.key) << c.name;
    }
}

TEST(KeyScript, KeysRoundTripThroughTheirScriptText) {
    // Starts at 1 because a plain code 0 is refused, while ext:0 is a key and gets its own check
    // below. The counter is an int, since a uint8_t could never pass 255 and end the loop.
    for (int code = 1; code <= 255; ++code) {
        for (bool extended : {false, true}) {
            const Key key{extended, static_cast<uint8_t>(code)};
            EXPECT_EQ(parse_key_name(key_text(key).c_str()), key) << key_text(key).c_str();
        }
    }
    EXPECT_EQ(parse_key_name(key_text(Key{true, 0}).c_str()), (Key{true, 0}));
    EXPECT_STREQ(key_text(Key{true, 72}).c_str(), "up");
    EXPECT_STREQ(key_text(Key{false, 32}).c_str(), "space");
    // Only the lower-case k (107) has a name, so the capital is written as its code.
    EXPECT_STREQ(key_text(Key{false, 'K'}).c_str(), "75");
    EXPECT_STREQ(key_text(Key{true, 59}).c_str(), "ext:59");
    EXPECT_STREQ(key_text(Key{true, 255}).c_str(), "ext:255");
    EXPECT_STREQ(key_text(Key{false, 255}).c_str(), "255");
}

TEST(KeyScript, CommentsBlankLinesSeedAndLineEnds) {
    // The last line has no line end and carries the highest pass a uint64_t holds; both must be
    // accepted. Keys sharing a pass, as at 0 and 120, stay separate events in the order written.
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
    EXPECT_EQ(s.events[4].pass, UINT64_MAX);
    // No seed and seed 0 are different results, so these two lines ask whether a seed is present,
    // not what it is.
    EXPECT_FALSE(parse_ok("").seed);
    EXPECT_TRUE(parse_ok("seed 0\n").seed);
    EXPECT_EQ(*parse_ok("seed 65535\n").seed, 65535);
}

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
        EXPECT_EQ(r.error.rfind("keys.txt:" + std::to_string(c.line) + ": ", 0), 0u)
            << c.text << " -> " << r.error;
    }
}

TEST(KeyScript, LinesAndScriptsBeyondTheirBoundsAreMalformedAtTheirLine) {
    // The bound covers comments too, and leaves out the newline but counts a carriage return: 4096
    // bytes pass with "\n" and fail with "\r\n".
    const std::string long_line(kMaxKeyScriptLine + 1, '#');
    const std::string fits(kMaxKeyScriptLine, '#');
    const struct {
        std::string text;
        std::string error;  // empty: fine
    } cases[] = {
        {"0 space\n" + fits + "\n1 esc\n", ""},
        {"0 space\n" + long_line + "\n", "keys.txt:2: a line longer than 4096 bytes"},
        {"0 space\n" + long_line, "keys.txt:2: a line longer than 4096 bytes"},
        {"0 space\n" + fits + "\r\n", "keys.txt:2: a line longer than 4096 bytes"},
        {std::string(1 << 20, 'x'), "keys.txt:1: a line longer than 4096 bytes"},
    };
    for (const auto& c : cases) {
        const KeyScriptResult r = parse_key_script(c.text, "keys.txt");
        EXPECT_EQ(r.ok, c.error.empty()) << r.error;
        EXPECT_EQ(r.error, c.error);
    }
    // Just within the whole script's bound, and one byte beyond it, in comment lines.
    std::string script;
    while (script.size() + 4000 <= kMaxKeyScriptBytes) script += std::string(3999, '#') + "\n";
    // Fills the script to exactly the bound. The remainder must not be zero, so the bound may not
    // be a multiple of 4000, or the count would wrap round.
    script += std::string(kMaxKeyScriptBytes - script.size() - 1, '#') + "\n";
    EXPECT_TRUE(parse_key_script(script, "big").ok);
    script += "1 esc\n";
    const KeyScriptResult r = parse_key_script(script, "big");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "big:" + std::to_string(kMaxKeyScriptBytes / 4000 + 2) +
                           ": the key script is longer than 64 MB");
}

TEST(KeyScript, BadTokensAreQuotedShortAndEscaped) {
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {std::string("1 a\0b\n", 6), "k:1: unknown key 'a\\x00b'"},
        {"1 \x1b[31mred\n", "k:1: unknown key '\\x1b[31mred'"},
        {"1 " + std::string(100000, 'z') + "\n", "k:1: a line longer than 4096 bytes"},
        {"1 " + std::string(4000, 'z') + "\n",
         "k:1: unknown key '" + std::string(40, 'z') + "...'"},
    };
    // The NUL case passes its length, 6, because a plain C string would end at the NUL. The line
    // bound is checked before the token, so 100000 letters give the length error and 4000 give a
    // quote cut to 40.
    for (const auto& c : cases) EXPECT_EQ(parse_key_script(c.text, "k").error, c.error);
    EXPECT_EQ(parse_key_script("x\n", "a\nb").error, "a\\x0ab:1: expected 'PASS KEY' or 'seed N'");
}

// A script from a pipe comes in pieces as small as a byte: lines, a byte-order mark and a CRLF
// split across them read as from a file.
TEST(KeyScript, AScriptFromAPipeReadsAsFromAFile) {
    const std::string text = "\xEF\xBB\xBFseed 12\r\n0 space\r\n# note\n7 ext:59\n9 esc";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::thread writer([&] {
        for (const char c : text) {
            if (::write(fds[1], &c, 1) != 1) break;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // Closing the write end is what gives the reader its end of file; without it the read
        // would wait forever.
        close(fds[1]);
    });
    const KeyScriptResult piped = read_key_script("/dev/fd/" + std::to_string(fds[0]));
    // Joined before any ASSERT can return, as destroying a running std::thread ends the program.
    // The read end closes only afterwards, so the writer cannot meet a pipe without a reader and
    // be killed by SIGPIPE.
    writer.join();
    close(fds[0]);
    ASSERT_TRUE(piped.ok) << piped.error;
    const KeyScript whole = parse_ok(text);
    EXPECT_EQ(piped.script.seed, whole.seed);
    ASSERT_EQ(piped.script.events.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(piped.script.events[i].pass, whole.events[i].pass);
        EXPECT_EQ(piped.script.events[i].key, whole.events[i].key);
    }
}

// A UTF-8 text as UTF-16 with its byte-order mark, as Windows PowerShell 5.1's > writes it.
std::string utf16_of(const std::string& utf8, bool little) {
    std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
    const auto unit = [&](uint32_t u) {
        out += static_cast<char>(little ? u & 0xFF : u >> 8);
        out += static_cast<char>(little ? u >> 8 : u & 0xFF);
    };
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        // Keeps the lead byte's payload bits, then each further byte adds six. For E2 82 AC, n is
        // 3 and the mask 0x0F: 2, then 0x82, then 0x20AC. The input must be valid UTF-8, as
        // nothing here checks it.
        uint32_t code = n == 1 ? b : b & (0xFF >> (n + 1));
        for (size_t k = 1; k < n; ++k) code = (code << 6) | (utf8[i + k] & 0x3F);
        i += n;
        if (code >= 0x10000) {
            // Code points above 0xFFFF take two units. U+1F600 less 0x10000 is 0xF600, whose upper
            // bits 0x3D give D83D and lower ten bits 0x200 give DE00.
            unit(0xD800 + ((code - 0x10000) >> 10));
            unit(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            unit(code);
        }
    }
    return out;
}

// Either byte order, whole or a byte at a time (a pipe's pieces split units and surrogate
// pairs): the keys, the seed and the errors of the same text in UTF-8.
TEST(KeyScript, AUtf16ScriptReadsAsTheSameTextInUtf8) {
    const std::string good =
        "# p\xC3\xB6rssi \xF0\x9F\x98\x80\r\nseed 12\r\n0 space\r\n7 ext:59\r\n9 esc\r\n";
    const std::string bad = "seed 3\r\n5 up\r\n# \xE2\x82\xAC\r\n3 down\r\n";
    for (const bool little : {true, false}) {
        for (const bool bytewise : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << (little ? "LE" : "BE") << (bytewise ? " bytes" : ""));
            for (const std::string& utf8 : {good, bad}) {
                const std::string text = utf16_of(utf8, little);
                KeyScriptParser parser("k");
                if (bytewise) {
                    for (const char c : text) parser.feed(std::string_view(&c, 1));
                } else {
                    parser.feed(text);
                }
                const KeyScriptResult got = parser.finish();
                const KeyScriptResult want = parse_key_script(utf8, "k");
                EXPECT_TRUE(got.utf16);
                EXPECT_FALSE(want.utf16);
                EXPECT_EQ(got.ok, want.ok);
                EXPECT_EQ(got.error, want.error);
                EXPECT_EQ(got.script.seed, want.script.seed);
                ASSERT_EQ(got.script.events.size(), want.script.events.size());
                for (size_t i = 0; i < want.script.events.size(); ++i) {
                    EXPECT_EQ(got.script.events[i].pass, want.script.events[i].pass);
                    EXPECT_EQ(got.script.events[i].key, want.script.events[i].key);
                }
            }
        }
    }
    // Broken UTF-16 (a lone surrogate, half a unit at the end) is a bad line, never a crash.
    for (const std::string& text : {std::string("\xFF\xFE"
                                                "s\0\x00\xD8\n\0",
                                                8),
                                    std::string("\xFF\xFE"
                                                "0\0 \0",
                                                6) +
                                        "e"}) {
        // The first text has D800 with no second half, the second ends on a single byte of its
        // last unit.
        const KeyScriptResult r = parse_key_script(text, "k");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error.rfind("k:1: ", 0), 0u) << r.error;
    }
    // One byte, and the two bytes that are no mark, read as UTF-8 as before.
    EXPECT_EQ(parse_key_script("x", "k").error, "k:1: expected 'PASS KEY' or 'seed N'");
    EXPECT_FALSE(parse_key_script("\xFF\xFF", "k").utf16);
}

TEST(KeyScript, ADirectoryIsNoScript) {
    // Linux opens a directory for reading without complaint and fails only at the read, so a check
    // of the open alone would miss this.
    const KeyScriptResult r = read_key_script("/");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "/: cannot read the key script: Is a directory");
}

TEST(KeyScript, UnreadableFileIsAnError) {
    const KeyScriptResult r = read_key_script("/nonexistent/dir/keys.txt");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("/nonexistent/dir/keys.txt"), std::string::npos);
}

}  // namespace
