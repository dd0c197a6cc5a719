// Bad outputs, run whole: a script named again as an output, or two outputs in one file; outputs
// that cannot be written, that are links, FIFOs or devices, or that land on a full or read-only
// file system; and a console that cannot be written. Each ends with exit status 2 (usage, before
// anything runs) or 1 (a file that could not be written at the end), one clear line on stderr,
// and no partial file.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "bad_input_util.h"
#include "e2e_util.h"

namespace fs = std::filesystem;

namespace {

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

// A dump or a screenshot whose folder is missing, or is no folder, could never be written: it is
// refused before the play, as the record is, and nothing is made. A folder that is there is left
// to the write at the end (a full or read-only file system is told then).
TEST(BadInput, AnOutputWithoutAFolderIsRefusedBeforeThePlay) {
    const std::string dir = temp_dir("output-folder");
    write_file(dir + "/keys.txt", std::string(kScreenKeys) + "9 esc\n");
    write_file(dir + "/file", "x");
    const struct {
        const char *option, *what;
    } outputs[] = {{"--dump-state", "the state dump"}, {"--screenshot", "the screenshot"}};
    const struct {
        std::string target, why;
    } targets[] = {{dir + "/missing/out", "No such file or directory"},
                   {dir + "/missing/deeper/out", "No such file or directory"},
                   {dir + "/file/out", "Not a directory"}};
    for (const auto& o : outputs) {
        for (const auto& t : targets) {
            SCOPED_TRACE(std::string(o.option) + " " + t.target);
            const RunResult r =
                run_porssipeli({"--headless", "--keys", dir + "/keys.txt", o.option, t.target});
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "");  // nothing ran: no farewell
            EXPECT_EQ(r.err, std::string("porssipeli: cannot write ") + o.what + " " + t.target +
                                 ": " + t.why + "\n");
        }
    }
    EXPECT_EQ(sorted_names(dir), (std::vector<std::string>{"file", "keys.txt"}));
    // A new file in a folder that is there is no problem before the play.
    const RunResult fine = run_porssipeli(
        {"--headless", "--keys", dir + "/keys.txt", "--dump-state", dir + "/new.json"});
    EXPECT_EQ(fine.status, 0) << fine.err;
    EXPECT_TRUE(file_exists(dir + "/new.json"));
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
    // With stderr closed, an error line goes nowhere, least of all into a file of the run: a dump
    // that fails at the end (a folder in its place), and one refused before the play (no folder
    // to go into), which leaves the old record as it was.
    Streams no_err;
    no_err.err = Streams::closed;
    no_err.dir = dir;
    fs::create_directory(dir + "/folder");
    for (const auto& [dump, status] :
         {std::pair{dir + "/folder", 1}, std::pair{dir + "/no/dump.json", 2}}) {
        SCOPED_TRACE(dump);
        const RunResult r = run_porssipeli(
            {"--headless", "--keys", "keys.txt", "--record", "rec.txt", "--dump-state", dump},
            no_err);
        EXPECT_EQ(r.status, status);
        EXPECT_EQ(read_file(dir + "/rec.txt").find("porssipeli"), std::string::npos);
    }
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
