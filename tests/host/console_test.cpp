// The console: code page 437 texts in the terminal's character set, and a line after an
// unfinished one starting on a line of its own when both go to the same file.
#include "host/console.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

TEST(Console, CodesetNamesGiveTheirCharset) {
    struct Case {
        const char* codeset;
        Charset charset;
    };
    const std::vector<Case> cases = {
        {"UTF-8", Charset::utf8},
        {"utf8", Charset::utf8},
        {"ISO-8859-1", Charset::latin1},
        {"ISO_8859-1", Charset::latin1},
        {"ISO-8859-15", Charset::latin1},
        {"CP1252", Charset::latin1},
        {"ANSI_X3.4-1968", Charset::ascii},  // the C locale
        {"KOI8-R", Charset::ascii},
        {"ISO-8859-5", Charset::ascii},
        {"", Charset::ascii},
        {nullptr, Charset::ascii},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codeset ? c.codeset : "null");
        EXPECT_EQ(charset_of_codeset(c.codeset), c.charset);
    }
}

TEST(Console, TheDottedVowelsInEachCharset) {
    constexpr Cp437<32> text{"Pörssi: äÄöÖ é å ░ 5%"};
    EXPECT_EQ(cp437_to_charset(text.c_str(), Charset::utf8), "Pörssi: äÄöÖ é å ░ 5%");
    EXPECT_EQ(cp437_to_charset(text.c_str(), Charset::latin1),
              "P\xF6rssi: \xE4\xC4\xF6\xD6 \xE9 \xE5 ? 5%");
    EXPECT_EQ(cp437_to_charset(text.c_str(), Charset::ascii), "Porssi: aAoO e a ? 5%");
    EXPECT_EQ(cp437_to_utf8(text.c_str()), cp437_to_charset(text.c_str(), Charset::utf8));
}

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Prints a text on one stream and two lines on another, the two streams on one open file (as
// with 2>&1) or on two files; returns what each file holds.
std::vector<std::string> unfinished_then_line(bool one_file, const char* text) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("porssipeli-console-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string a = (dir / "a").string(), b = (dir / "b").string();
    std::FILE* out = std::fopen(a.c_str(), "w");
    std::FILE* err = one_file ? fdopen(dup(fileno(out)), "w") : std::fopen(b.c_str(), "w");
    console_print(text, out);
    std::fflush(out);
    console_line("porssipeli: an error", err);
    console_line("porssipeli: another", err);
    std::fclose(out);
    std::fclose(err);
    std::vector<std::string> files = {read_all(a)};
    if (!one_file) files.push_back(read_all(b));
    std::filesystem::remove_all(dir);
    return files;
}

TEST(Console, ALineAfterAnUnfinishedOneInTheSameFileStartsItsOwn) {
    EXPECT_EQ(unfinished_then_line(true, "farewell"),
              std::vector<std::string>{"farewell\nporssipeli: an error\nporssipeli: another\n"});
    // A text that ended its line needs no other line end.
    EXPECT_EQ(unfinished_then_line(true, "farewell\n"),
              std::vector<std::string>{"farewell\nporssipeli: an error\nporssipeli: another\n"});
    // Apart, each file keeps its bytes.
    EXPECT_EQ(
        unfinished_then_line(false, "farewell"),
        (std::vector<std::string>{"farewell", "porssipeli: an error\nporssipeli: another\n"}));
}

}  // namespace
