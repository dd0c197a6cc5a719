// The code page 437 lookup at run time (typed text from the page becomes these bytes): every
// byte's code point finds its byte again, and what the code page lacks finds none.
#include "platform/cp437.h"

#include <gtest/gtest.h>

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

}  // namespace
