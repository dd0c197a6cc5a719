// The code page 437 codec: every byte's code point finds its byte again and what the code page
// lacks finds none; UTF-8 read one code point at a time, malformed sequences as no character;
// texts both ways.
#include "platform/cp437_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Cp437Code, EveryByteOfTheCodePageIsFoundFromItsCodePoint) {
    for (uint32_t b = 0; b < 0x80; ++b) EXPECT_EQ(cp437_code(b), static_cast<int>(b));
    for (size_t i = 0; i < kCp437High.size(); ++i)
        EXPECT_EQ(cp437_code(kCp437High[i]), static_cast<int>(0x80 + i)) << i;
}

TEST(Cp437Code, FinnishLettersAndCharactersOutsideTheCodePage) {
    const struct {
        uint32_t code_point;
        int byte;
    } cases[] = {
        {0x00E4, 0x84},  // ä
        {0x00F6, 0x94},  // ö
        {0x00C4, 0x8E},  // Ä
        {0x00D6, 0x99},  // Ö
        {0x00E5, 0x86},  // å
        {0x00A0, 0xFF},  // no-break space, the last byte
        {0x20AC, -1},    // the euro sign
        {0x00F5, -1},    // õ
        {0x1F600, -1},   // beyond the basic plane
    };
    for (const auto& c : cases) EXPECT_EQ(cp437_code(c.code_point), c.byte) << c.code_point;
}

// The literals are made at compile time by the same decoder.
static_assert(Cp437{"Pörssi ░"}.size() == 8 && Cp437{"Pörssi ░"}.bytes[1] == '\x94' &&
              Cp437{"Pörssi ░"}.bytes[7] == '\xB0');

TEST(Utf8Next, ReadsEachCodePointAndMalformedSequencesAsNone) {
    constexpr uint32_t kNone = kNoCodePoint;
    const struct {
        const char* what;
        std::string text;
        std::vector<uint32_t> code_points;
    } cases[] = {
        {"ASCII", "a +", {'a', ' ', '+'}},
        {"two, three and four bytes",
         "\xC3\xA4\xE2\x96\x91\xF0\x9F\x98\x80",
         {0xE4, 0x2591, 0x1F600}},
        {"a stray continuation byte",
         "a\x80\xBF"
         "b",
         {'a', kNone, 'b'}},
        {"a lead byte cut short by the end", "a\xC3", {'a', kNone}},
        {"a lead byte cut short by a letter", "\xE2\x96x", {kNone, 'x'}},
        {"a byte that leads nothing",
         "\xF8\x80\x80"
         "y",
         {kNone, 'y'}},
        {"a continuation byte too many", "\xC3\xA4\x80", {0xE4, kNone}},
    };
    for (const auto& c : cases) {
        std::vector<uint32_t> read;
        for (size_t at = 0; at < c.text.size();)
            read.push_back(utf8_next(c.text.data(), c.text.size(), at));
        EXPECT_EQ(read, c.code_points) << c.what;
    }
}

TEST(Cp437Text, EveryByteGoesToUtf8AndBack) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = cp437_to_utf8(all.c_str());
    EXPECT_EQ(utf8.substr(0, 127), all.substr(0, 127));  // ASCII stays as it is
    EXPECT_EQ(cp437_to_utf8("\x84\x94\x8E\x99"), "äöÄÖ");
    EXPECT_EQ(utf8_to_cp437(utf8), all);
    EXPECT_EQ(utf8_to_cp437("5 € ja õ, \xC3"), "5 ? ja ?, ?");
}

}  // namespace
