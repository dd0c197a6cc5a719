// The record of a game under faults, run black-box against the program: every output named with
// the record refused, two writers of one record refused before anything runs, the state folder
// checked and tidied, a FIFO, a pipe or a device never taken for a record, and names in messages
// quoted. Each leaves the record as it was, and continuable.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e_util.h"

namespace {

// One line on stderr naming what it refuses, exit 2, nothing on stdout.
void expect_refused(const RunResult& r, const std::string& words) {
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(words), std::string::npos) << r.err;
}

// A headless continue of the record plays on to its end: the record is still a game.
void expect_continuable(const std::string& record) {
    const RunResult r = run_porssipeli({"--headless", "--continue", record});
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(RecordFaults, NoOutputOfTheRunMayBeTheRecordItContinues) {
    const std::string dir = temp_dir("faults-same");
    const std::string state = dir + "/state";
    const StateHome home(state);
    const std::string folder = state + "/porssipeli";
    ASSERT_EQ(mkdir(state.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string saved = folder + "/game-2026-01-01_10-00-00.keys";
    const std::string named = dir + "/game.keys";
    write_file(saved, kClosedMidDayRecord);
    write_file(named, kClosedMidDayRecord);
    ASSERT_EQ(symlink(named.c_str(), (dir + "/link.keys").c_str()), 0);
    struct Case {
        std::vector<std::string> args;
        const char* told;
    };
    const std::vector<Case> cases = {
        {{"--continue", named, "--dump-state", named}, "--continue and --dump-state"},
        {{"--continue", named, "--screenshot", named}, "--continue and --screenshot"},
        {{"--continue", named, "--dump-state", dir + "/link.keys"}, "--continue and --dump-state"},
        {{"--continue", dir + "/link.keys", "--screenshot", named}, "--continue and --screenshot"},
        {{"--continue", "--dump-state", saved}, "the game to continue and --dump-state"},
        {{"--continue", "--screenshot", saved}, "the game to continue and --screenshot"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "--headless");
        SCOPED_TRACE(args[2] + " " + args[3]);
        expect_refused(run_porssipeli(args), c.told);
        EXPECT_EQ(read_file(named), kClosedMidDayRecord);
        EXPECT_EQ(read_file(saved), kClosedMidDayRecord);
    }
    expect_continuable(named);
}

// A run of the program in the background, its streams in files of the directory.
struct Background {
    pid_t pid = -1;
    std::string dir;

    Background(const std::string& where, const std::vector<std::string>& args) : dir(where) {
        pid = fork();
        if (pid == 0) {
            const std::string out = dir + "/bg.out", err = dir + "/bg.err";
            if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr) ||
                chdir(dir.c_str()) != 0)
                _exit(127);
            std::vector<char*> argv{const_cast<char*>(PORSSIPELI_BINARY)};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(PORSSIPELI_BINARY, argv.data());
            _exit(127);
        }
    }
    // Whether the run holds a lock (flock) now, as /proc/locks tells.
    bool holds_a_lock() const {
        std::ifstream locks("/proc/locks");
        std::string line;
        while (std::getline(locks, line)) {
            std::istringstream words(line);
            std::string number, kind, advisory, mode, owner;
            words >> number >> kind >> advisory >> mode >> owner;
            if (kind == "FLOCK" && owner == std::to_string(pid)) return true;
        }
        return false;
    }
    // Ends it as a signal does (the game ends as by a close); its exit status.
    int stop() {
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

bool wait_for_lock(const Background& run) {
    for (int i = 0; i < 1000 && !run.holds_a_lock(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return run.holds_a_lock();
}

// A record one run writes, by --record or by --continue, no second run may write: the second is
// refused in one line naming the record, before its game starts, and the first ends whole.
TEST(RecordFaults, TwoWritersOfOneRecordInEveryCombination) {
    const std::string dir = temp_dir("faults-writers");
    const std::string script = dir + "/start.keys";
    write_file(script, "seed 4242\n0 space\n0 space\n40 down\n");
    const std::string record = dir + "/game.keys";
    struct Case {
        std::vector<std::string> first, second;
        const char* told;
    };
    const std::vector<std::string> long_run = {"--headless", "--max-days", "1000000"};
    const std::vector<Case> cases = {
        {{"--keys", script, "--record", record},
         {"--keys", script, "--record", record},
         "another run of the game writes it"},
        {{"--keys", script, "--record", record},
         {"--continue", record},
         "this game is being played in another window"},
        {{"--continue", record},
         {"--keys", script, "--record", record},
         "another run of the game writes it"},
        {{"--continue", record},
         {"--continue", record},
         "this game is being played in another window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first[0] + " then " + c.second[0]);
        write_file(record, kClosedMidDayRecord);
        std::vector<std::string> first = c.first;
        first.insert(first.end(), long_run.begin(), long_run.end());
        Background holder(dir, first);
        ASSERT_TRUE(wait_for_lock(holder)) << read_file(dir + "/bg.err");
        std::vector<std::string> second = c.second;
        second.insert(second.begin(), "--headless");
        const RunResult refused = run_porssipeli(second);
        expect_refused(refused, c.told);
        EXPECT_NE(refused.err.find(record), std::string::npos) << refused.err;
        EXPECT_EQ(holder.stop(), 0) << read_file(dir + "/bg.err");
        // The first run's record alone: a headless continue writes nothing; a --record run wrote
        // its keys and the Esc of its signal.
        const std::string text = read_file(record);
        if (c.first[0] == "--continue")
            EXPECT_EQ(text, kClosedMidDayRecord);
        else
            EXPECT_EQ(text.rfind("seed 4242\n0 space\n0 space\n40 down\n", 0), 0u) << text;
        expect_continuable(record);
    }
}

// The state folder is the user's alone: one that others may write is refused for --continue
// with the line that says how to mend it; a link planted in it is never followed.
TEST(RecordFaults, AStateFolderOpenToOthersOrALinkInItIsNeverUsed) {
    const std::string dir = temp_dir("faults-folder");
    const std::string state = dir + "/state";
    const StateHome home(state);
    const std::string folder = state + "/porssipeli";
    ASSERT_EQ(mkdir(state.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string outside = dir + "/outside.keys";
    write_file(outside, kClosedMidDayRecord);
    ASSERT_EQ(symlink(outside.c_str(), (folder + "/game-2026-01-01_10-00-00.keys").c_str()), 0);
    expect_refused(run_porssipeli({"--headless", "--continue"}), "no unfinished game to continue");
    EXPECT_EQ(read_file(outside), kClosedMidDayRecord);

    write_file(folder + "/game-2025-01-01_10-00-00.keys", kClosedMidDayRecord);
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
    expect_refused(run_porssipeli({"--headless", "--continue"}), "chmod 700 " + folder);
    ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
    EXPECT_EQ(run_porssipeli({"--headless", "--continue"}).status, 0);
}

// Plain --continue takes the newest game that got past the title screens; records that never
// did (a window killed on the title screen, an empty file from a full disk, a watched script)
// are removed; of the won games the newest twenty stay, none older than a year.
TEST(RecordFaults, TheNewestGameIsContinuedAndTheFolderKeptTidy) {
    const std::string dir = temp_dir("faults-tidy");
    const std::string state = dir + "/state";
    const StateHome home(state);
    const std::string folder = state + "/porssipeli";
    ASSERT_EQ(mkdir(state.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const time_t now = time(nullptr);
    const auto saved = [&](const std::string& name, const std::string& text, time_t age) {
        const std::string path = folder + "/" + name;
        write_file(path, text);
        const timespec times[2] = {{now - age, 0}, {now - age, 0}};
        utimensat(AT_FDCWD, path.c_str(), times, 0);
        return path;
    };
    const std::string game = saved("game-a.keys", kClosedMidDayRecord, 600);
    const std::string older = saved("game-older.keys", kClosedMidDayRecord, 900);
    saved("game-b.keys", "seed 11\n", 60);
    saved("game-c.keys", "", 50);
    saved("game-d.keys", "seed 11\n# keys from a script\n0 space\n0 space\n# at 0\n9 up\n", 40);
    saved("game-e.keys", "seed 11\n0 space\n", 30);
    for (int i = 0; i < 24; ++i)
        saved("game-w" + std::to_string(100 + i) + ".finished.keys", kClosedMidDayRecord,
              1000 + i * 1000);
    saved("game-old.finished.keys", kClosedMidDayRecord, 400LL * 24 * 3600);
    const RunResult r =
        run_porssipeli({"--headless", "--continue", "--dump-state", dir + "/dump.json"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_json(dir + "/dump.json")["passes"], 5301);  // game-a, at its Esc
    std::vector<std::string> left = list_dir(folder);
    std::sort(left.begin(), left.end());
    // Beside the records, the folder's hold (taken to remove the empty one).
    std::vector<std::string> want = {"game-a.keys", "game-older.keys", "games.lock"};
    for (int i = 0; i < 20; ++i)
        want.push_back("game-w" + std::to_string(100 + i) + ".finished.keys");
    std::sort(want.begin(), want.end());
    EXPECT_EQ(left, want);
    EXPECT_EQ(read_file(game), kClosedMidDayRecord);  // headless: nothing written
    EXPECT_EQ(read_file(older), kClosedMidDayRecord);
}

// A FIFO, a pipe or a device is no record: refused at once, before anything is drawn, never
// waited on; the endless zeros of a device are never read, and a file of them far too long for
// a record is refused at its first line, in one line, under a memory limit.
TEST(RecordFaults, AFifoAPipeOrADeviceIsRefusedAtOnce) {
    const std::string dir = temp_dir("faults-fifo");
    const std::string fifo = dir + "/fifo.keys";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto started = std::chrono::steady_clock::now();
    expect_refused(run_porssipeli({"--continue", fifo}), "not a regular file");
    expect_refused(run_porssipeli({"--continue", "/dev/zero"}), "not a regular file");
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    expect_refused(run_porssipeli({"--continue", "/proc/self/fd/" + std::to_string(pipe_ends[0])}),
                   "not a regular file");
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));

    // 100 MB of zeros, held by no one whole: under a memory limit (the sanitizers' own where the
    // program is built with them, as they cannot start under an address space limit).
    const std::string zeros = dir + "/zeros.keys";
    write_file(zeros, "");
    ASSERT_EQ(truncate(zeros.c_str(), 100 << 20), 0);
#if defined(__SANITIZE_ADDRESS__)
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asan_before = asan ? asan : "";
    setenv("ASAN_OPTIONS",
           (asan_before + ":allocator_may_return_null=1:max_allocation_size_mb=32").c_str(), 1);
    const RunResult r = run_porssipeli({"--headless", "--continue", zeros});
    setenv("ASAN_OPTIONS", asan_before.c_str(), 1);
#else
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &before), 0);
    const rlimit small{rlim_t{800} << 20, before.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_AS, &small), 0);
    const RunResult r = run_porssipeli({"--headless", "--continue", zeros});
    setrlimit(RLIMIT_AS, &before);
#endif
    expect_refused(r, "zeros.keys:1: a line longer than 4096 bytes");
    EXPECT_LT(r.max_rss_kb, 200 * 1024);
}

// Names reach the terminal quoted; every failure says the system's reason.
TEST(RecordFaults, NamesInMessagesAreQuotedAndFailuresSayWhy) {
    const std::string dir = temp_dir("faults-names");
    const std::string bad = dir + "/bad\x1b[2J\nname.keys";
    const RunResult missing = run_porssipeli({"--headless", "--continue", bad});
    expect_refused(missing, "bad\\x1b[2J\\x0aname.keys: cannot open the record: No such file");
    EXPECT_EQ(missing.err.find('\x1b'), std::string::npos);

    const std::string unreadable = dir + "/locked.keys";
    write_file(unreadable, kClosedMidDayRecord);
    ASSERT_EQ(chmod(unreadable.c_str(), 0), 0);
    if (geteuid() != 0)
        expect_refused(run_porssipeli({"--headless", "--continue", unreadable}),
                       "cannot open the record: Permission denied");

    const char* home = std::getenv("HOME");
    const std::string home_before = home ? home : "";
    const StateHome no_state("");
    setenv("HOME", "relhome", 1);
    const RunResult relative = run_porssipeli({"--headless", "--continue"});
    setenv("HOME", home_before.c_str(), 1);
    expect_refused(relative, "HOME ('relhome') is not an absolute path");
}

}  // namespace
