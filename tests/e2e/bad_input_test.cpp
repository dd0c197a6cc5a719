// Bad input at the command line, run whole: every option with a value that is missing, empty,
// negative, too large or no number; unknown and repeated options; key scripts that are missing,
// directories, FIFOs, empty, binary, huge, NUL-laden or malformed. Each ends with exit status 2
// before anything runs and one clear line on stderr. Outputs that cannot be written are in
// bad_output_test.cpp.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bad_input_util.h"
#include "e2e_util.h"

namespace fs = std::filesystem;

namespace {

// One command line and the text its error must contain. The text is looked for anywhere in stderr,
// so a case can give just the part of the message that matters to it.
struct UsageCase {
    std::vector<std::string> args;
    std::string names;  // what the one line must contain
};

// The options with a number: every kind of bad value.
std::vector<UsageCase> number_cases() {
    // Three options with ten bad values and three bad forms each make 39 cases.
    std::vector<UsageCase> cases;
    for (const char* option : {"--seed", "--max-days", "--scale"}) {
        const std::string o = option;
        // Every element is spelled as a std::string because a braced list in a range-for needs a
        // single type, and the 100000 nines can only be built by the constructor.
        for (const std::string& bad :
             {std::string(""), std::string("-3"), std::string("99999999999999999999999"),
              std::string("abc"), std::string("010x"), std::string("0x10"), std::string("1e3"),
              std::string("+1"), std::string(" 1"), std::string(100000, '9')}) {
            // For a bad value only the option's name is expected in the message; the reason it
            // gives is left open.
            cases.push_back({{o, bad}, o});
        }
        // Here the option is the last argument, so there is nothing after it to take as its value.
        cases.push_back({{o}, o + " needs a value"});
        cases.push_back({{o + "="}, o + " needs a value"});
        // Both values are the same plain 1, so the complaint has to be about the repetition and
        // not about a number.
        cases.push_back({{o, "1", o, "1"}, o + " is given twice"});
    }
    return cases;
}

TEST(BadInput, EveryBadCommandLineIsOneLineAndExitTwoBeforeAnythingRuns) {
    std::vector<UsageCase> cases = number_cases();
    for (const char* option : {"--keys", "--record", "--dump-state", "--screenshot"}) {
        const std::string o = option;
        cases.push_back({{o}, o + " needs a value"});
        cases.push_back({{o, ""}, o + " needs a file name"});
        cases.push_back({{o, "a", o, "b"}, o + " is given twice"});
        // A following option must not be swallowed as the file name. This case brings its own
        // --headless, so the loop below adds none in front.
        cases.push_back({{o, "--headless"}, o + " needs a value"});
    }
    // --continue takes a file name or none, but not an empty one, nor an option's name.
    cases.push_back({{"--continue", ""}, "--continue needs a file name"});
    cases.push_back({{"--continue="}, "--continue needs a file name"});
    cases.push_back({{"--continue=--seed", "3"}, "--continue needs a value"});
    for (const char* flag : {"--headless", "--fullscreen"})
        cases.push_back({{flag, flag}, std::string(flag) + " is given twice"});
    cases.push_back({{"-s", "3"}, "unknown option '-s'"});
    cases.push_back({{"--bogus"}, "unknown option '--bogus'"});
    cases.push_back({{"--Seed", "1"}, "unknown option '--Seed'"});
    cases.push_back({{"--headless", "stray"}, "unexpected argument 'stray'"});
    cases.push_back({{"--seed", "4", "2"}, "unexpected argument '2'"});
    // The message is matched only by its first few x's: the whole argument could not appear in it,
    // as the line has to stay under 400 bytes.
    cases.push_back({{std::string(100000, 'x')}, "unexpected argument 'xxxxxxxx"});
    // The argument holds a real escape byte, while the expected text holds a backslash, x, 1 and
    // b: the message must spell the byte out.
    cases.push_back({{"--\x1b[2J"}, "unknown option '--\\x1b[2J'"});

    // All the cases share this folder, so the one check after the loop covers every run.
    const std::string dir = temp_dir("usage");
    Streams streams;
    streams.dir = dir;
    for (const UsageCase& c : cases) {
        std::vector<std::string> args = {"--headless"};
        // A case that names --headless itself must not get a second one: {"--keys", "--headless"}
        // would otherwise carry a repeated option as well, and the message could be about that
        // instead.
        if (std::find(c.args.begin(), c.args.end(), "--headless") != c.args.end()) args.clear();
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult r = run_porssipeli(args, streams);
        // Some arguments are 100000 characters long; the cut keeps a failure message readable.
        const std::string shown = c.args[0].substr(0, 40);
        EXPECT_EQ(r.status, 2) << shown << " " << r.err;
        EXPECT_EQ(r.out, "") << shown;
        expect_one_clean_line(r.err);
        EXPECT_NE(r.err.find(c.names), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--help"), std::string::npos) << r.err;
    }
    EXPECT_TRUE(list_dir(dir).empty());  // no file was made by any of them
}

// A key script and how its run must end. The name labels the failures and also picks out the one
// case whose dump is looked at more closely.
struct ScriptCase {
    std::string name;
    std::string text;
    int status;         // 0: plays
    std::string names;  // what the line says, for a bad one
};

TEST(BadInput, KeyScriptsGoodAndBad) {
    // The seed is fixed and the standard defines this generator's sequence, so the garbage is the
    // same bytes in every run and a failure can be repeated.
    std::mt19937 random(9);
    std::string garbage(5000, '\0');
    for (char& c : garbage) c = static_cast<char>(random());
    // Scripts with NUL bytes give their length (9 and 4), since a string built from the bare
    // literal would end at the first NUL. Several numbers sit just past a limit:
    // 18446744073709551616 is 2^64, 65536 is 2^16, and 256 is one more than a byte holds. The long
    // token stays below 4096 bytes, so that the unknown key is reported and not the line's length.
    const std::vector<ScriptCase> cases = {
        {"empty", "", 0, ""},
        {"comments only", "# nothing\n\n   \n", 0, ""},
        {"crlf", "0 space\r\n0 space\r\n3 esc\r\n", 0, ""},
        {"bom",
         "\xEF\xBB\xBF"
         "0 space\n0 space\n3 esc\n",
         0, ""},
        {"no last line end", "0 space\n0 space\n3 esc", 0, ""},
        {"binary", garbage, 2, "keys.txt:"},
        {"nul in a key", std::string("0 sp\0ace\n", 9), 2, "keys.txt:1: unknown key 'sp\\x00ace'"},
        {"nul line", std::string("\0\0\0\n", 4), 2, "keys.txt:1:"},
        {"out of order", "0 space\n0 space\n9 up\n8 down\n", 2, "keys.txt:4: passes must not"},
        {"one long line", std::string(1 << 20, '1'), 2, "keys.txt:1: a line longer than 4096"},
        {"bom twice",
         "\xEF\xBB\xBF\xEF\xBB\xBF"
         "0 esc\n",
         2, "keys.txt:1:"},
        {"three words", "0 space now\n", 2, "keys.txt:1: expected 'PASS KEY'"},
        {"one word", "7\n", 2, "keys.txt:1: expected 'PASS KEY'"},
        {"negative pass", "-1 esc\n", 2, "keys.txt:1: the pass must be"},
        {"huge pass", "18446744073709551616 esc\n", 2, "keys.txt:1: the pass must be"},
        {"hex pass", "0x10 esc\n", 2, "keys.txt:1: the pass must be"},
        {"unknown name", "0 Esc\n", 2, "keys.txt:1: unknown key 'Esc'"},
        {"code 0", "0 0\n", 2, "keys.txt:1: unknown key '0'"},
        {"code 256", "0 256\n", 2, "keys.txt:1: unknown key '256'"},
        {"ext 256", "0 ext:256\n", 2, "keys.txt:1: unknown key 'ext:256'"},
        {"long token", "0 " + std::string(3000, 'q') + "\n", 2,
         "'qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq...'"},
        {"escape codes", "0 \x1b]0;owned\x07\n", 2, "unknown key '\\x1b]0;owned\\x07'"},
        {"seed late", "0 esc\nseed 3\n", 2, "keys.txt:2: the seed line must come"},
        {"seed twice", "seed 1\nseed 2\n", 2, "keys.txt:2: a second seed line"},
        {"seed too big", "seed 65536\n", 2, "keys.txt:1: the seed must be"},
        {"seed octal-looking", "seed 010\n0 space\n0 space\n0 esc\n", 0, ""},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = temp_dir("script");
        write_file(dir + "/keys.txt", c.text);
        Streams streams;
        streams.dir = dir;
        const RunResult r = run_porssipeli(
            {"--headless", "--keys", "keys.txt", "--dump-state", "dump.json"}, streams);
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.status == 0) {
            EXPECT_EQ(r.err, "");
            EXPECT_EQ(r.out, kFarewell);
            const nlohmann::json dump = read_json(dir + "/dump.json");
            // Read as octal, 010 would be 8; the dump must say 10, so the leading zero means
            // nothing.
            if (c.name == "seed octal-looking") {
                EXPECT_EQ(dump["seed"], 10);
            }
            continue;
        }
        EXPECT_EQ(r.out, "");
        expect_one_clean_line(r.err);
        EXPECT_NE(r.err.find(c.names), std::string::npos) << r.err;
        // The dump was asked for too, so finding the script alone shows that a refused script
        // leaves no output behind.
        EXPECT_EQ(sorted_names(dir), std::vector<std::string>{"keys.txt"});
    }
}

TEST(BadInput, ScriptsThatAreNoFilesOrEndlessAreRefused) {
    const std::string dir = temp_dir("nofile");
    fs::create_directory(dir + "/folder");
    const struct {
        std::string path;
        std::string says;
    } cases[] = {
        {dir + "/missing.txt", "missing.txt: cannot read the key script: No such file or"},
        {dir + "/folder", "folder: cannot read the key script: Is a directory"},
        {dir + "/folder/", "cannot read the key script: Is a directory"},
        {"/dev/zero", "/dev/zero:1: a line longer than 4096 bytes"},
        {"/dev/urandom", "/dev/urandom:"},
    };
    for (const auto& c : cases) {
        const RunResult r = run_porssipeli({"--headless", "--keys", c.path});
        EXPECT_EQ(r.status, 2) << c.path;
        EXPECT_EQ(r.out, "");
        expect_one_clean_line(r.err);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

TEST(BadInput, AScriptFromAFifoPlays) {
    const std::string dir = temp_dir("fifo");
    ASSERT_EQ(mkfifo((dir + "/keys").c_str(), 0600), 0);
    // Opening a FIFO for writing blocks until somebody opens it for reading, so the write needs a
    // thread of its own while the run below does the reading.
    std::thread writer([&] { write_file(dir + "/keys", std::string(kScreenKeys) + "5 esc\n"); });
    const RunResult r =
        run_porssipeli({"--headless", "--keys", dir + "/keys", "--dump-state", dir + "/d.json"});
    // The thread has to be joined before it goes out of scope, or its destructor would end the
    // whole test program.
    writer.join();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_json(dir + "/d.json")["end"], "esc");
    // Passes count from 0, so an esc in pass 5 makes six of them, 0 to 5.
    EXPECT_EQ(read_json(dir + "/d.json")["passes"], 6);
}

// A script of 100 MB (comment lines, so that nothing but its size is wrong) is refused at the
// line where it passes 64 MB, and reading it holds no more memory than a small one.
TEST(BadInput, AHugeScriptIsRefusedWithBoundedMemory) {
    const std::string dir = temp_dir("huge");
    {
        // With its line end each line is 4000 bytes, below the 4096 limit, so the line length is
        // no reason to refuse it.
        std::string line(3999, '#');
        line += '\n';
        std::string block;
        for (int i = 0; i < 256; ++i) block += line;  // about a megabyte
        std::FILE* f = std::fopen((dir + "/huge.txt").c_str(), "wb");
        ASSERT_TRUE(f);
        // 256 lines of 4000 bytes make a block of 1,024,000 bytes, and 100 blocks make
        // 102,400,000.
        for (int i = 0; i < 100; ++i) std::fwrite(block.data(), 1, block.size(), f);
        std::fclose(f);
    }
    // The small script's run gives the memory that the program needs anyway, against which the
    // huge one is measured.
    write_file(dir + "/small.txt", std::string(kScreenKeys) + "1 esc\n");
    const RunResult small = run_porssipeli({"--headless", "--keys", dir + "/small.txt"}, {});
    const RunResult huge = run_porssipeli({"--headless", "--keys", dir + "/huge.txt"}, {});
    // Removed as soon as the runs are over, so that 100 MB do not stay on the disk whatever the
    // checks find.
    fs::remove(dir + "/huge.txt");
    EXPECT_EQ(small.status, 0);
    EXPECT_EQ(huge.status, 2);
    expect_one_clean_line(huge.err);
    EXPECT_NE(huge.err.find("huge.txt:16778: the key script is longer than 64 MB"),
              std::string::npos)
        << huge.err;
    // The allowance is 16 MB, well below the 64 MB read before the refusal, so a reader that kept
    // the text in memory would fail here.
    EXPECT_LT(huge.max_rss_kb, small.max_rss_kb + 16 * 1024)
        << "small run " << small.max_rss_kb << " kB, huge " << huge.max_rss_kb << " kB";
}

}  // namespace
