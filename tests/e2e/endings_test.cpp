// Endings of a headless run from outside: SIGINT, SIGTERM and SIGHUP during play write the
// farewell, the dump ("closed"), the record (ending in Esc at its pass, so that it replays to
// the same state) and the screenshot whole, exit status 0; stdout into `| head -c 10` neither
// kills the run nor loses a file; two runs of one script are the same to the byte.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "e2e_util.h"

namespace {

const char* const kScreenKeys = "0 space\n0 space\n";

class HeadlessSignal : public testing::TestWithParam<int> {};

TEST_P(HeadlessSignal, DuringPlayEndsTheRunWithEveryFileWhole) {
    const int sig = GetParam();
    const std::string dir = temp_dir("signal-" + std::to_string(sig));
    // Long days (plus) and a short wait keep even an optimised build far from the winner (some
    // 37 million passes away at the start speed) when the signal comes.
    write_file(dir + "/keys.txt", std::string(kScreenKeys) + "3 plus\n40 right\n");
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        if (!freopen("out", "w", stdout) || !freopen("err", "w", stderr)) _exit(127);
        execl(PORSSIPELI_BINARY, PORSSIPELI_BINARY, "--headless", "--seed", "6", "--max-days",
              "100000000", "--keys", "keys.txt", "--record", "rec.txt", "--dump-state", "dump.json",
              "--screenshot", "shot.png", static_cast<char*>(nullptr));
        _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    kill(pid, sig);
    int raw = 0;
    ASSERT_EQ(waitpid(pid, &raw, 0), pid);
    ASSERT_TRUE(WIFEXITED(raw)) << "killed by signal " << WTERMSIG(raw);
    EXPECT_EQ(WEXITSTATUS(raw), 0) << read_file(dir + "/err");
    EXPECT_EQ(read_file(dir + "/out"), kFarewell);
    const nlohmann::json dump = read_json(dir + "/dump.json");
    EXPECT_EQ(dump["end"], "closed");
    EXPECT_GT(dump["passes"], 1000);
    EXPECT_EQ(read_png_indexes(dir + "/shot.png").size(), 640u * 480u);

    // The record ends in Esc at the pass the signal ended, and replays to the same state.
    const std::string record = read_file(dir + "/rec.txt");
    ASSERT_GT(record.size(), 10u);
    EXPECT_EQ(record.back(), '\n');
    const size_t last = record.rfind('\n', record.size() - 2);
    const std::string last_line = record.substr(last + 1);
    EXPECT_EQ(std::stoull(last_line) + 1, dump["passes"]);
    EXPECT_EQ(last_line.substr(last_line.find(' ')), " esc\n");
    const RunResult replay = run_porssipeli({"--headless", "--max-days", "100000000", "--keys",
                                             dir + "/rec.txt", "--dump-state", dir + "/r.json"});
    EXPECT_EQ(replay.status, 0) << replay.err;
    nlohmann::json replayed = read_json(dir + "/r.json");
    EXPECT_EQ(replayed["end"], "esc");
    replayed["end"] = "closed";
    EXPECT_EQ(replayed, dump);
}

INSTANTIATE_TEST_SUITE_P(Signals, HeadlessSignal, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

// The reader of stdout goes away after ten bytes: the farewell may or may not fit in the pipe
// before it does, but the run is never killed (141) and its files are whole.
TEST(Endings, AStdoutPipeClosedByItsReaderLosesNoFile) {
    const std::string dir = temp_dir("head");
    write_file(dir + "/keys.txt", std::string(kScreenKeys) + "5 right\n3000 esc\n");
    const std::string command = "cd '" + dir +
                                "' && bash -c \"'" PORSSIPELI_BINARY
                                "' --headless --seed 8 --keys keys.txt --record rec.txt "
                                "--dump-state dump.json 2>err | head -c 10 >head; "
                                "echo \\${PIPESTATUS[0]} >status\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string status = read_file(dir + "/status");
    EXPECT_TRUE(status == "0\n" || status == "1\n") << status;
    if (status == "1\n") {
        EXPECT_EQ(read_file(dir + "/err"), "porssipeli: cannot write the farewell: Broken pipe\n");
    }
    EXPECT_EQ(read_file(dir + "/head"), std::string(kFarewell).substr(0, 10));
    EXPECT_EQ(read_json(dir + "/dump.json")["end"], "esc");
    EXPECT_EQ(read_file(dir + "/rec.txt"), "seed 8\n0 space\n0 space\n5 right\n3000 esc\n");
}

TEST(Endings, TwoRunsOfOneScriptAreTheSameToTheByte) {
    const std::string dir = temp_dir("twice");
    std::string keys = "seed 77\n0 space\n0 space\n";
    for (int pass = 10; pass < 20000; pass += 37)
        keys += std::to_string(pass) + (pass % 3 ? " right\n" : pass % 2 ? " down\n" : " left\n");
    keys += "20000 esc\n";
    write_file(dir + "/keys.txt", keys);
    for (const char* run : {"a", "b"}) {
        const RunResult r =
            run_porssipeli({"--headless", "--keys", dir + "/keys.txt", "--dump-state",
                            dir + "/" + run + ".json", "--screenshot", dir + "/" + run + ".png"});
        ASSERT_EQ(r.status, 0) << r.err;
    }
    EXPECT_EQ(read_file(dir + "/a.json"), read_file(dir + "/b.json"));
    EXPECT_GT(read_file(dir + "/a.png").size(), 1000u);
    EXPECT_EQ(read_file(dir + "/a.png"), read_file(dir + "/b.png"));
}

}  // namespace
