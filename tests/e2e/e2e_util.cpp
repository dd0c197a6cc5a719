/*
 * Runs the program under test as a child process and gathers what it leaves behind: exit status,
 * output text, JSON dumps, screenshots and key records. Both ways of running it send its output to
 * files in a new temporary folder, wait for the end, then read the files back into a RunResult.
 * One goes through the shell; the other forks, so that it can also close a stream, break the
 * stdout pipe, change folder and measure memory. The remaining helpers read and write the files
 * that tests hand to a run or compare afterwards.
 */
#include "e2e_util.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "support/own_home.h"
#include "support/png_read.h"

namespace fs = std::filesystem;

namespace {

std::string quote(const std::string& s) {
    std::string q = "'";
    // Nothing can be escaped inside single quotes, so a quote in the text closes the string, adds
    // an escaped quote and opens it again: it's becomes 'it'\''s'.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

constexpr std::array<uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

}  // namespace

const char* const kFarewell =
    "Pelin teki: " PORSSIPELI_CONTACT_EMAIL " " PORSSIPELI_HOMEPAGE
    "\n\nEi ehkä nyt ihan paras peli, mutta joku nyhräyksestä tykkäävä ehkä voi"
    "\njäädä koukkuun. Tietenkin Freeware, koska ei tällaisesta kukaan mitään"
    "\nmaksaisikaan ja muutenkin sharewaret on niin ärsyttäviä varsinkin, jos peli"
    "\non joku ihan surkea tekele ja sitten se kehtaa vielä alkaa muistuttamaan, että"
    "\nheitä huntti, kun pitäis saada rieskaa ja maitoa illaksi. Ja kissalle Latzia."
    "\nNo, kiitos kuitenkin (en tarkkaan tiedä, mistä, mutta noin kuuluu sanoa).";

RunResult run_porssipeli(const std::vector<std::string>& args) {
    const std::string dir = temp_dir("run");
    std::string command = quote(PORSSIPELI_BINARY);
    for (const std::string& a : args) {
        command += ' ';
        command += quote(a);
    }
    command += " </dev/null >";
    command += quote(dir + "/out");
    command += " 2>";
    command += quote(dir + "/err");
    RunResult r;
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not an exit code, so exit code 2 has to be unpacked from
    // it.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = read_file(dir + "/out");
    r.err = read_file(dir + "/err");
    return r;
}

RunResult run_porssipeli(const std::vector<std::string>& args, const Streams& streams) {
    const std::string dir = temp_dir("run");
    const std::string out = dir + "/out", err = dir + "/err";
    // -1 marks that no pipe was made; the parent tests for it before closing the ends.
    int broken[2] = {-1, -1};
    if (streams.out == Streams::broken_pipe && pipe(broken) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        if (!streams.dir.empty() && chdir(streams.dir.c_str()) != 0) _exit(127);
        const auto redirect = [](int fd, const char* path, int flags) {
            const int opened = open(path, flags, 0644);
            // open takes the lowest free descriptor, which is already the wanted one if that was
            // closed beforehand; closing it then would undo the redirection.
            if (opened != fd) {
                dup2(opened, fd);
                close(opened);
            }
        };
        redirect(0, "/dev/null", O_RDONLY);
        if (streams.out == Streams::file) redirect(1, out.c_str(), O_WRONLY | O_CREAT);
        if (streams.err == Streams::file) redirect(2, err.c_str(), O_WRONLY | O_CREAT);
        if (streams.out == Streams::broken_pipe) {
            close(broken[0]);
            dup2(broken[1], 1);
            close(broken[1]);
        }
        // Closed last, so that no descriptor opened above takes their place.
        if (streams.out == Streams::closed) close(1);
        if (streams.err == Streams::closed) close(2);
        std::vector<char*> argv = {const_cast<char*>(PORSSIPELI_BINARY)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(PORSSIPELI_BINARY, argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied
        // from the test process, which would otherwise run or be flushed twice.
        _exit(127);
    }
    // The parent holds copies of both ends, and while its reading end is open the pipe still has a
    // reader, so a write would not fail.
    if (broken[0] >= 0) {
        close(broken[0]);
        close(broken[1]);
    }
    RunResult r;
    int raw = 0;
    rusage usage{};
    // wait4 reports the usage of this one child, whereas getrusage would give the largest of all
    // children waited for so far.
    if (pid < 0 || wait4(pid, &raw, 0, &usage) != pid) return r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
    r.max_rss_kb = usage.ru_maxrss;
    // A stream that was closed or piped has no file here, and read_file turns that into an empty
    // string.
    r.out = read_file(out);
    r.err = read_file(err);
    return r;
}

std::string temp_dir(const std::string& name) {
    static int counter = 0;
    // The process id keeps test programs running side by side apart, and the counter separates
    // calls with the same name within one. Leftovers under a reused id are removed first.
    const fs::path dir = fs::temp_directory_path() / ("porssipeli-e2e-" + std::to_string(getpid()) +
                                                      "-" + name + "-" + std::to_string(counter++));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::string& path, const std::string& text) {
    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before a run started next reads it.
    std::ofstream(path, std::ios::binary) << text;
}

bool file_exists(const std::string& path) { return fs::exists(path); }

std::vector<std::string> list_dir(const std::string& dir) {
    std::vector<std::string> names;
    // The iterator gives no particular order, so callers that compare names must sort them, and it
    // throws when the folder does not exist.
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return names;
}

std::vector<std::string> records_in_folder(const std::string& dir) {
    std::vector<std::string> names;
    for (const std::string& name : list_dir(dir))
        if (fs::path(name).extension() == ".keys") names.push_back(name);
    return names;
}

nlohmann::json read_json(const std::string& path) { return nlohmann::json::parse(read_file(path)); }

uint32_t palette_colour(uint8_t index) { return index < 16 ? kPalette[index] : 0xFFFFFFFFu; }

std::vector<uint8_t> read_png_indexes(const std::string& path) {
    return read_png_indexes(path, kPalette);
}

std::vector<Golden> read_goldens(const std::string& golden_dir) {
    std::vector<Golden> goldens;
    std::istringstream lines(read_file(golden_dir + "/replays.txt"));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Golden g;
        std::string days;
        // Extraction stops at whitespace, so the description after the second field is ignored.
        fields >> g.name >> days;
        if (days != "-") g.max_days = std::stoull(days);
        goldens.push_back(g);
    }
    return goldens;
}

void PrintTo(const Golden& g, std::ostream* os) { *os << g.name; }

const char* const kClosedMidDayRecord =
    "seed 4242\n0 space\n0 space\n# at 0\n40 down\n300 right\n# at 3450\n5300 esc\n# at 5300\n";

StateHome::StateHome(const std::string& folder) {
    // The old value is copied before setenv, which may invalidate the pointer getenv returned.
    if (const char* before = std::getenv("XDG_STATE_HOME")) before_ = before;
    setenv("XDG_STATE_HOME", folder.c_str(), 1);
}

StateHome::~StateHome() { setenv("XDG_STATE_HOME", before_.c_str(), 1); }
