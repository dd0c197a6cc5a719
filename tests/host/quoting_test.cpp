#include "host/quoting.h"

#include <gtest/gtest.h>

namespace {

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
    set_quoting_letters(false);
    for (const auto& c : cases) EXPECT_EQ(printable(c.text, c.max), c.shown) << c.shown;
    EXPECT_EQ(quote_token(std::string(1 << 20, 'z')), "'" + std::string(40, 'z') + "...'");
    EXPECT_EQ(quote_token("-s"), "'-s'");
}

// Where stderr shows UTF-8: a name's letters as written, every control character and invalid
// byte escaped, a cut between characters.
TEST(Quoting, LettersAreShownAndControlsAndInvalidBytesEscaped) {
    const struct {
        std::string text;
        size_t max;
        std::string shown;
    } cases[] = {
        {"P\xC3\xB6rssi peli", 40, "P\xC3\xB6rssi peli"},  // ö as written
        {"\xE2\x82\xAC \xF0\x9F\x98\x80", 40, "\xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"\x1b[2J\r\n\x7f", 40, "\\x1b[2J\\x0d\\x0a\\x7f"},  // C0 and DEL
        {"a\xC2\x85"
         "b\xC2\x9B",
         40, "a\\xc2\\x85b\\xc2\\x9b"},                           // C1: NEL, CSI
        {"x\xE2\x80\xAEgpj.exe", 40, "x\\xe2\\x80\\xaegpj.exe"},  // right-to-left override
        {"\xE2\x80\xAA\xE2\x81\xA6\xE2\x81\xA9", 40,
         "\\xe2\\x80\\xaa\\xe2\\x81\\xa6\\xe2\\x81\\xa9"},             // U+202A, U+2066, U+2069
        {"\xE2\x80\xA9\xE2\x81\xAA", 40, "\xE2\x80\xA9\xE2\x81\xAA"},  // their neighbours
        {"\xFF\xC3", 40, "\\xff\\xc3"},                                // invalid, cut short
        {"\xC0\xAF", 40, "\\xc0\\xaf"},                                // an overlong '/'
        {"\xED\xA0\x80", 40, "\\xed\\xa0\\x80"},                       // a surrogate
        {"\xF4\x90\x80\x80", 40, "\\xf4\\x90\\x80\\x80"},              // above U+10FFFF
        {std::string("a\0b", 3), 40, "a\\x00b"},
        {"\xC3\xA4\xC3\xA4\xC3\xA4", 2, "\xC3\xA4\xC3\xA4..."},  // cut between letters
        {"\xC3\xA4\xC3\xA4", 2, "\xC3\xA4\xC3\xA4"},
    };
    set_quoting_letters(true);
    for (const auto& c : cases) EXPECT_EQ(printable(c.text, c.max), c.shown) << c.shown;
    EXPECT_EQ(quote_token("p\xC3\xB6rssi.keys"), "'p\xC3\xB6rssi.keys'");
    set_quoting_letters(false);
}

}  // namespace
