// Bad input at the command line, run whole: every option with a value that is missing, empty,
// negative, too large or no number; unknown and repeated options; key scripts that are missing,
// directories, FIFOs, empty, binary, huge, NUL-laden or malformed; a script named again as an
// output; outputs that cannot be written, that are links, FIFOs or devices, or that land on a
// full file system; and a console that cannot be written. Each ends with exit status 2 (usage,
// before anything runs) or 1 (a file that could not be written at the end), one clear line on
// stderr, and no partial file.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "e2e_util.h"

namespace fs = std::filesystem;

namespace {

const char* const kScreenKeys = "0 space\n0 space\n";

// A FIFO's reading end, held open before a run writes into it (so that the run always finds a
// reader) and read out after the run: what it wrote fits the pipe's buffer.
class FifoReader {
  public:
    explicit FifoReader(const std::string& path) : fd_(open(path.c_str(), O_RDWR | O_NONBLOCK)) {}
    ~FifoReader() { close(fd_); }
    std::string drain() {
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<size_t>(n));
        return text;
    }

  private:
    int fd_;
};

// One line of plain ASCII: nothing from outside reaches the terminal raw.
void expect_one_clean_line(const std::string& err) {
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    EXPECT_LT(err.size(), 400u) << err;
    for (const char c : err.substr(0, err.size() - 1))
        EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << "byte " << int(static_cast<unsigned char>(c));
}

std::vector<std::string> sorted_names(const std::string& dir) {
    std::vector<std::string> names = list_dir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

struct UsageCase {
    std::vector<std::string> args;
    std::string names;  // what the one line must contain
};

// The options with a number: every kind of bad value.
std::vector<UsageCase> number_cases() {
    std::vector<UsageCase> cases;
    for (const char* option : {"--seed", "--max-days", "--scale"}) {
        const std::string o = option;
        for (const std::string& bad :
             {std::string(""), std::string("-3"), std::string("99999999999999999999999"),
              std::string("abc"), std::string("010x"), std::string("0x10"), std::string("1e3"),
              std::string("+1"), std::string(" 1"), std::string(100000, '9')}) {
            cases.push_back({{o, bad}, o});
        }
        cases.push_back({{o}, o + " needs a value"});
        cases.push_back({{o + "="}, o + " needs a value"});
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
        cases.push_back({{o, "--headless"}, o + " needs a value"});
    }
    for (const char* flag : {"--headless", "--fullscreen"})
        cases.push_back({{flag, flag}, std::string(flag) + " is given twice"});
    cases.push_back({{"-s", "3"}, "unknown option '-s'"});
    cases.push_back({{"--bogus"}, "unknown option '--bogus'"});
    cases.push_back({{"--Seed", "1"}, "unknown option '--Seed'"});
    cases.push_back({{"--headless", "stray"}, "unexpected argument 'stray'"});
    cases.push_back({{"--seed", "4", "2"}, "unexpected argument '2'"});
    cases.push_back({{std::string(100000, 'x')}, "unexpected argument 'xxxxxxxx"});
    cases.push_back({{"--\x1b[2J"}, "unknown option '--\\x1b[2J'"});

    const std::string dir = temp_dir("usage");
    Streams streams;
    streams.dir = dir;
    for (const UsageCase& c : cases) {
        std::vector<std::string> args = {"--headless"};
        if (std::find(c.args.begin(), c.args.end(), "--headless") != c.args.end()) args.clear();
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult r = run_porssipeli(args, streams);
        const std::string shown = c.args[0].substr(0, 40);
        EXPECT_EQ(r.status, 2) << shown << " " << r.err;
        EXPECT_EQ(r.out, "") << shown;
        expect_one_clean_line(r.err);
        EXPECT_NE(r.err.find(c.names), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--help"), std::string::npos) << r.err;
    }
    EXPECT_TRUE(list_dir(dir).empty());  // no file was made by any of them
}

struct ScriptCase {
    std::string name;
    std::string text;
    int status;         // 0: plays
    std::string names;  // what the line says, for a bad one
};

TEST(BadInput, KeyScriptsGoodAndBad) {
    std::mt19937 random(9);
    std::string garbage(5000, '\0');
    for (char& c : garbage) c = static_cast<char>(random());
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
            if (c.name == "seed octal-looking") {
                EXPECT_EQ(dump["seed"], 10);
            }
            continue;
        }
        EXPECT_EQ(r.out, "");
        expect_one_clean_line(r.err);
        EXPECT_NE(r.err.find(c.names), std::string::npos) << r.err;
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
    std::thread writer([&] { write_file(dir + "/keys", std::string(kScreenKeys) + "5 esc\n"); });
    const RunResult r =
        run_porssipeli({"--headless", "--keys", dir + "/keys", "--dump-state", dir + "/d.json"});
    writer.join();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_json(dir + "/d.json")["end"], "esc");
    EXPECT_EQ(read_json(dir + "/d.json")["passes"], 6);
}

// A script of 100 MB (comment lines, so that nothing but its size is wrong) is refused at the
// line where it passes 64 MB, and reading it holds no more memory than a small one.
TEST(BadInput, AHugeScriptIsRefusedWithBoundedMemory) {
    const std::string dir = temp_dir("huge");
    {
        std::string line(3999, '#');
        line += '\n';
        std::string block;
        for (int i = 0; i < 256; ++i) block += line;  // about a megabyte
        std::FILE* f = std::fopen((dir + "/huge.txt").c_str(), "wb");
        ASSERT_TRUE(f);
        for (int i = 0; i < 100; ++i) std::fwrite(block.data(), 1, block.size(), f);
        std::fclose(f);
    }
    write_file(dir + "/small.txt", std::string(kScreenKeys) + "1 esc\n");
    const RunResult small = run_porssipeli({"--headless", "--keys", dir + "/small.txt"}, {});
    const RunResult huge = run_porssipeli({"--headless", "--keys", dir + "/huge.txt"}, {});
    fs::remove(dir + "/huge.txt");
    EXPECT_EQ(small.status, 0);
    EXPECT_EQ(huge.status, 2);
    expect_one_clean_line(huge.err);
    EXPECT_NE(huge.err.find("huge.txt:16778: the key script is longer than 64 MB"),
              std::string::npos)
        << huge.err;
    EXPECT_LT(huge.max_rss_kb, small.max_rss_kb + 16 * 1024)
        << "small run " << small.max_rss_kb << " kB, huge " << huge.max_rss_kb << " kB";
}

// The script must never be destroyed by the run that reads it, nor one output by another.
TEST(BadInput, OneFileForTwoRolesIsRefusedAndLeftAsItWas) {
    const std::string dir = temp_dir("same");
    const std::string script = std::string(kScreenKeys) + "5 right\n9 esc\n";
    write_file(dir + "/keys.txt", script);
    fs::create_symlink("keys.txt", dir + "/link.txt");
    fs::create_hard_link(dir + "/keys.txt", dir + "/hard.txt");
    const struct {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"--keys", "keys.txt", "--record", "keys.txt"}, "--keys and --record name the same file"},
        {{"--keys", "keys.txt", "--record", "./keys.txt"}, "--keys and --record"},
        {{"--keys", "keys.txt", "--record", "link.txt"}, "--keys and --record"},
        {{"--keys", "link.txt", "--record", "hard.txt"}, "--keys and --record"},
        {{"--keys", "keys.txt", "--dump-state", "keys.txt"}, "--keys and --dump-state"},
        {{"--keys", "keys.txt", "--screenshot", "link.txt"}, "--keys and --screenshot"},
        {{"--dump-state", "x", "--screenshot", "x"}, "--dump-state and --screenshot"},
        {{"--record", "x", "--screenshot", "./x"}, "--record and --screenshot"},
        {{"--record", "x", "--dump-state", "x"}, "--record and --dump-state"},
    };
    Streams streams;
    streams.dir = dir;
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult r = run_porssipeli(args, streams);
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_EQ(r.out, "");
        expect_one_clean_line(r.err);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(read_file(dir + "/keys.txt"), script);
        EXPECT_EQ(sorted_names(dir),
                  (std::vector<std::string>{"hard.txt", "keys.txt", "link.txt"}));
    }
    // A FIFO is no such clash: both outputs go through it, whole, one after the other.
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
    FifoReader reader(dir + "/fifo");
    const RunResult r = run_porssipeli(
        {"--headless", "--keys", "keys.txt", "--dump-state", "fifo", "--screenshot", "fifo"},
        streams);
    const std::string through = reader.drain();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(through.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_NE(through.find("\"end\": \"esc\""), std::string::npos);
}

TEST(BadInput, ARecordThatCannotBeWrittenIsRefusedBeforeThePlay) {
    const std::string dir = temp_dir("record-bad");
    write_file(dir + "/keys.txt", std::string(kScreenKeys) + "9 esc\n");
    fs::create_directory(dir + "/folder");
    write_file(dir + "/file", "x");
    for (const std::string& target :
         {dir + "/folder", dir + "/missing/rec.txt", dir + "/file/rec.txt"}) {
        const RunResult r = run_porssipeli({"--headless", "--keys", dir + "/keys.txt", "--record",
                                            target, "--dump-state", dir + "/dump.json"});
        EXPECT_EQ(r.status, 2) << target;
        EXPECT_EQ(r.out, "");  // nothing ran: no farewell
        expect_one_clean_line(r.err);
        EXPECT_NE(r.err.find("cannot write the key record " + target + ": "), std::string::npos)
            << r.err;
    }
    EXPECT_EQ(sorted_names(dir), (std::vector<std::string>{"file", "folder", "keys.txt"}));
}

// Outputs that are no regular files are written where they are: a FIFO stays a FIFO, a link
// stays a link with its target written, a device node stays itself; and the file that stdout
// goes to gets the screenshot before what is printed, never in its place. The machine's own
// /dev is never a target here (a faulty build would replace its nodes): the test makes its own
// device node, and its own link to the descriptor, as /dev/stdout is one.
TEST(BadInput, OutputsThatAreNoRegularFilesAreWrittenInPlace) {
    const std::string dir = temp_dir("in-place");
    write_file(dir + "/keys.txt", std::string(kScreenKeys) + "7 esc\n");
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
    fs::create_symlink("target.json", dir + "/link.json");
    fs::create_symlink("/proc/self/fd/1", dir + "/stdout");
    const bool device = mknod((dir + "/null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    FifoReader reader(dir + "/fifo");
    std::vector<std::string> args = {"--headless", "--seed",       "5",         "--keys",
                                     "keys.txt",   "--dump-state", "link.json", "--record",
                                     "fifo",       "--screenshot", "stdout"};
    Streams streams;
    streams.dir = dir;
    const RunResult r = run_porssipeli(args, streams);
    const std::string through_fifo = reader.drain();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir + "/fifo")));
    EXPECT_EQ(through_fifo, "seed 5\n0 space\n0 space\n7 esc\n");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir + "/link.json")));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir + "/stdout")));
    EXPECT_EQ(read_json(dir + "/target.json")["end"], "esc");
    // stdout's file: the screenshot, then the farewell after it.
    ASSERT_GT(r.out.size(), std::string(kFarewell).size());
    EXPECT_EQ(r.out.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(r.out.substr(r.out.size() - std::string(kFarewell).size()), kFarewell);

    if (!device) GTEST_SKIP() << "no device node of the test's own here (needs root)";
    const RunResult d = run_porssipeli(
        {"--headless", "--keys", "keys.txt", "--dump-state", "null", "--record", "null"}, streams);
    EXPECT_TRUE(fs::is_character_file(fs::symlink_status(dir + "/null")));
    struct stat st {};
    ASSERT_EQ(stat((dir + "/null").c_str(), &st), 0);
    EXPECT_EQ(st.st_rdev, makedev(1, 3));
    // A file system that honours no device nodes makes the write fail; nothing is replaced.
    if (d.status != 0) {
        EXPECT_EQ(d.status, 1) << d.err;
    }
}

// A console that cannot be written: the run's files are whole, the failure is reported (where
// stderr still goes) and the exit status says so.
TEST(BadInput, AConsoleThatCannotBeWrittenLosesNothingElse) {
    const std::string dir = temp_dir("console");
    const std::string script = std::string(kScreenKeys) + "4 right\n8 esc\n";
    write_file(dir + "/keys.txt", script);
    const struct {
        Streams::Kind out, err;
        std::string says;
    } cases[] = {
        {Streams::closed, Streams::file, "porssipeli: cannot write the farewell: Bad file"},
        {Streams::broken_pipe, Streams::file, "porssipeli: cannot write the farewell: Broken pipe"},
        {Streams::file, Streams::closed, "(nowhere to say it)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        Streams streams;
        streams.out = c.out;
        streams.err = c.err;
        streams.dir = dir;
        fs::remove(dir + "/rec.txt");
        fs::remove(dir + "/dump.json");
        const RunResult r = run_porssipeli({"--headless", "--seed", "3", "--keys", "keys.txt",
                                            "--record", "rec.txt", "--dump-state", "dump.json"},
                                           streams);
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(read_json(dir + "/dump.json")["end"], "esc");
        EXPECT_EQ(read_file(dir + "/rec.txt"), "seed 3\n" + script);
        if (c.out == Streams::file) {
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.out, kFarewell);
        } else {
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err.rfind(c.says, 0), 0u) << r.err;
            expect_one_clean_line(r.err);
        }
    }
    // With stderr closed, an error line goes nowhere, least of all into a file of the run.
    Streams no_err;
    no_err.err = Streams::closed;
    no_err.dir = dir;
    const RunResult r = run_porssipeli({"--headless", "--keys", "keys.txt", "--record", "rec.txt",
                                        "--dump-state", dir + "/no/dump.json"},
                                       no_err);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(read_file(dir + "/rec.txt").find("porssipeli"), std::string::npos);
}

// A small file system of the test's own (a tmpfs in a mount namespace; root only): a record
// that fills it ends on a whole line and replays up to there; a dump and a screenshot that do
// not fit leave nothing; each failure is one line with the system's reason, exit status 1.
TEST(BadInput, AFullFileSystemLeavesWholeLinesAndNoPartialFiles) {
    const std::string dir = temp_dir("full");
    fs::create_directory(dir + "/fs");
    std::string keys = kScreenKeys;
    for (int i = 0; i < 34; ++i) keys += "1 minus\n";  // 50 passes a day: many day starts
    for (int pass = 40; pass < 3000; ++pass) keys += std::to_string(pass) + " right\n";
    keys += "3000 esc\n";
    write_file(dir + "/keys.txt", keys);
    const std::string bin = PORSSIPELI_BINARY;
    const std::string script =
        "set -u; cd '" + dir +
        "' || exit 99\n"
        "mount -t tmpfs -o size=64k,nr_inodes=64 tmpfs fs || exit 99\n"
        "head -c 61440 /dev/zero > fs/filler\n"  // one page left
        "'" +
        bin +
        "' --headless --seed 2 --keys keys.txt --record fs/rec.txt --dump-state "
        "dump1.json >out1 2>err1; echo $? >status1\n"
        "cp fs/rec.txt rec.txt\n"
        "rm -f fs/rec.txt; cat /dev/zero > fs/filler 2>/dev/null\n"  // no room at all
        "'" +
        bin +
        "' --headless --seed 2 --keys keys.txt --dump-state fs/dump.json "
        ">out2 2>err2; echo $? >status2\n"
        "'" +
        bin +
        "' --headless --seed 2 --keys keys.txt --screenshot fs/shot.png "
        ">out3 2>err3; echo $? >status3\n"
        "ls -A fs >left\n";
    write_file(dir + "/run.sh", script);
    const int raw = std::system(
        ("unshare -m --propagation private sh '" + dir + "/run.sh' 2>/dev/null").c_str());
    if (!file_exists(dir + "/status3"))
        GTEST_SKIP() << "no mount namespace with a tmpfs here (needs root): status " << raw;

    EXPECT_EQ(read_file(dir + "/status1"), "1\n");
    EXPECT_EQ(read_file(dir + "/out1"), kFarewell);
    EXPECT_EQ(read_file(dir + "/err1"),
              "porssipeli: cannot write the key record fs/rec.txt: No space left on device\n");
    const std::string record = read_file(dir + "/rec.txt");
    ASSERT_FALSE(record.empty());
    EXPECT_LE(record.size(), 4096u);
    EXPECT_EQ(record.back(), '\n');
    // What the record holds replays: the same keys, up to where it stopped.
    write_file(dir + "/replay.txt", record);
    const RunResult replay = run_porssipeli({"--headless", "--keys", dir + "/replay.txt"});
    EXPECT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(record.rfind("seed 2\n0 space\n0 space\n1 minus\n2 minus\n", 0), 0u);
    EXPECT_GT(std::count(record.begin(), record.end(), '\n'), 100);
    EXPECT_EQ(read_json(dir + "/dump1.json")["end"], "esc");  // the other files are whole

    for (const auto& [status, err, what] :
         {std::tuple{"status2", "err2", "the state dump fs/dump.json"},
          std::tuple{"status3", "err3", "the screenshot fs/shot.png"}}) {
        EXPECT_EQ(read_file(dir + "/" + status), "1\n") << what;
        EXPECT_EQ(read_file(dir + "/" + err),
                  std::string("porssipeli: cannot write ") + what + ": No space left on device\n");
    }
    EXPECT_EQ(read_file(dir + "/left"), "filler\n");  // no partial file, no temporary
}

// Outputs that cannot be written even by root: a read-only file system of the test's own (a
// tmpfs mounted read-only in a mount namespace). The record is refused before the play; the dump
// and the screenshot fail after it, saying why.
TEST(BadInput, AReadOnlyFileSystemIsReportedWithItsReason) {
    const std::string dir = temp_dir("read-only");
    fs::create_directory(dir + "/ro");
    write_file(dir + "/keys.txt", std::string(kScreenKeys) + "9 esc\n");
    const std::string bin = PORSSIPELI_BINARY;
    std::string script = "set -u; cd '" + dir + "' || exit 99\n" +
                         "mount -t tmpfs -o size=64k,ro tmpfs ro || exit 99\n";
    int n = 0;
    for (const char* option : {"--record", "--dump-state", "--screenshot"}) {
        ++n;
        script += "'" + bin + "' --headless --keys keys.txt " + option + " ro/file >out" +
                  std::to_string(n) + " 2>err" + std::to_string(n) + "; echo $? >status" +
                  std::to_string(n) + "\n";
    }
    script += "ls -A ro >left\n";
    write_file(dir + "/run.sh", script);
    const int raw = std::system(
        ("unshare -m --propagation private sh '" + dir + "/run.sh' 2>/dev/null").c_str());
    if (!file_exists(dir + "/left"))
        GTEST_SKIP() << "no mount namespace with a tmpfs here (needs root): status " << raw;
    const struct {
        const char* status;
        const char* what;
        bool played;
    } cases[] = {
        {"1", "the key record", false},
        {"2", "the state dump", true},
        {"3", "the screenshot", true},
    };
    for (const auto& c : cases) {
        const std::string i = c.status;
        EXPECT_EQ(read_file(dir + "/status" + i), c.played ? "1\n" : "2\n") << c.what;
        EXPECT_EQ(read_file(dir + "/out" + i), c.played ? kFarewell : "") << c.what;
        EXPECT_EQ(read_file(dir + "/err" + i), std::string("porssipeli: cannot write ") + c.what +
                                                   " ro/file: Read-only file system\n");
    }
    EXPECT_EQ(read_file(dir + "/left"), "");
}

}  // namespace
