/*
 * Checks that control bytes, backslashes and non-ASCII bytes are shown as \xNN, and that long
 * texts are cut, at 40 characters for a quoted token.
 */
#include "host/quoting.h"

#include <gtest/gtest.h>

namespace {

// A text exactly at the limit stays whole; the dots come on top of it.
TEST(Quoting, OutsideBytesAreEscapedAndLongTextsCut) {
    const struct {
        std::string text;
        size_t max;
        std::string shown;
    } cases[] = {
        {"keys.txt", 40, "keys.txt"},
        {"", 40, ""},
        {std::string("a\0b", 3), 40, "a\\x00b"},
        {"\x1b[2J\r\n\t", 40, "\\x1b[2J\\x0d\\x0a\\x09"},
        {"back\\slash", 40, "back\\x5cslash"},
        {"\xC3\xA4\x7F", 40, "\\xc3\\xa4\\x7f"},
        {"abcdef", 3, "abc..."},
        {"abc", 3, "abc"},
    };
    for (const auto& c : cases) EXPECT_EQ(printable(c.text, c.max), c.shown) << c.shown;
    EXPECT_EQ(quote_token(std::string(1 << 20, 'z')), "'" + std::string(40, 'z') + "...'");
    EXPECT_EQ(quote_token("-s"), "'-s'");
}

}  // namespace
