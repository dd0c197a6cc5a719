// The farewell on a terminal: in the terminal's character set (UTF-8, Latin-1, or plain letters
// where neither is there) and ended with a line end, so that the shell's prompt starts a line of
// its own; into files and pipes always UTF-8, its bytes as stored; and an error after it starts a
// line of its own, on the terminal and in a file that holds both streams.
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e_util.h"

namespace {

constexpr const char* kScript = "0 space\n0 space\n0 esc\n";

// Runs the program with stdout and stderr on a raw pseudo-terminal, LC_ALL set to locale (and
// LOCPATH to locpath where given); everything the terminal received, and the exit status.
RunResult run_on_terminal(const std::vector<std::string>& args, const std::string& locale,
                          const std::string& locpath = "") {
    termios raw{};
    cfmakeraw(&raw);
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, &raw, nullptr);
    if (pid == 0) {
        setenv("LC_ALL", locale.c_str(), 1);
        if (!locpath.empty()) setenv("LOCPATH", locpath.c_str(), 1);
        std::vector<char*> argv = {const_cast<char*>(PORSSIPELI_BINARY)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(PORSSIPELI_BINARY, argv.data());
        _exit(127);
    }
    RunResult r;
    if (pid < 0) return r;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n > 0) {
            r.out.append(buffer, static_cast<size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;  // EIO once the program has closed the terminal
        }
    }
    close(master);
    int raw_status = 0;
    waitpid(pid, &raw_status, 0);
    r.status = WIFEXITED(raw_status) ? WEXITSTATUS(raw_status) : -1;
    return r;
}

// The farewell with its four dotted vowels as other bytes.
std::string farewell_with(const char* a, const char* o, const char* big_a) {
    std::string text = kFarewell;
    const std::vector<std::pair<std::string, std::string>> swaps = {
        {"ä", a}, {"ö", o}, {"Ä", big_a}};
    for (const auto& [from, to] : swaps) {
        for (size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    }
    return text;
}

// What the program writes on a terminal before the farewell: the cleared screen, the cursor at
// the top left corner.
constexpr const char* kClearHome = "\x1b[2J\x1b[1;1H";

class Console : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = temp_dir("console");
        write_file(dir_ + "/keys.txt", kScript);
    }
    std::vector<std::string> game(std::vector<std::string> extra = {}) const {
        std::vector<std::string> args = {"--headless", "--seed", "3", "--keys", dir_ + "/keys.txt"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    std::string dir_;
};

TEST_F(Console, AUtf8TerminalGetsUtf8AndOneWithoutLatin1ThePlainLetters) {
    RunResult r = run_on_terminal(game(), "C.UTF-8");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kClearHome + std::string(kFarewell) + "\n");
    r = run_on_terminal(game(), "C");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kClearHome + farewell_with("a", "o", "A") + "\n");
}

TEST_F(Console, ALatin1TerminalGetsLatin1) {
    // A Latin-1 locale of the test's own, made from the system's locale sources.
    const std::string locales = dir_ + "/locales";
    const std::string make = "mkdir -p '" + locales + "' && localedef -f ISO-8859-1 -i fi_FI '" +
                             locales + "/fi_FI.ISO-8859-1' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0)
        GTEST_SKIP() << "localedef cannot make fi_FI.ISO-8859-1 here (the locales package)";
    const RunResult r = run_on_terminal(game(), "fi_FI.ISO-8859-1", locales);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kClearHome + farewell_with("\xE4", "\xF6", "\xC4") + "\n");
}

TEST_F(Console, FilesAndPipesGetUtf8WhateverTheLocaleAndNoLineEndAfter) {
    std::string command = "LC_ALL=C '" PORSSIPELI_BINARY "'";
    for (const std::string& a : game()) command += " '" + a + "'";
    // Into a file.
    const std::string out = dir_ + "/out";
    ASSERT_EQ(std::system((command + " >'" + out + "' 2>&1").c_str()), 0);
    EXPECT_EQ(read_file(out), kFarewell);
    // Into a pipe, read to its end.
    std::string piped;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) piped.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_EQ(piped, kFarewell);
}

TEST_F(Console, AnErrorAfterTheFarewellStartsALineOfItsOwn) {
    // A folder where the dump should go: the write fails after the farewell.
    const std::string dump = dir_ + "/taken";
    std::filesystem::create_directory(dump);
    // On the terminal.
    const RunResult r = run_on_terminal(game({"--dump-state", dump}), "C.UTF-8");
    EXPECT_EQ(r.status, 1);
    const std::string farewell = kClearHome + std::string(kFarewell);
    ASSERT_EQ(r.out.substr(0, farewell.size()), farewell);
    EXPECT_EQ(r.out.substr(farewell.size(), 12), "\nporssipeli:") << r.out;
    // In one file that holds both streams.
    const std::string out = dir_ + "/out";
    std::string command = "'" PORSSIPELI_BINARY "'";
    for (const std::string& a : game({"--dump-state", dump})) command += " '" + a + "'";
    const int status = std::system((command + " >'" + out + "' 2>&1").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string both = read_file(out);
    ASSERT_EQ(both.substr(0, std::string(kFarewell).size()), kFarewell);
    EXPECT_EQ(both.substr(std::string(kFarewell).size(), 12), "\nporssipeli:") << both;
    EXPECT_EQ(both.back(), '\n');
}

}  // namespace
