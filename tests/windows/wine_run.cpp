/*
 * Starts Windows programs under wine as child processes and collects their exit status and output
 * through files. Each start goes through spawn, which forks, moves into the run's folder and sends
 * stdout and stderr to "out" and "err" there. run_wine waits for the end and reads both files
 * back; start_wine hands the running child to the caller, who polls it with wine_ended or
 * wait_wine. The WineGame carries the pid and, once the child is reaped, its status.
 */
#include "windows/wine_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

const char* const kHeadlessPrefix = PORSSIPELI_WINE_PREFIX;
const char* const kWindowPrefix = PORSSIPELI_WINE_PREFIX "-window";

namespace {

// The wine prefixes are made before the tests (wine_prefix.sh) and kept.
void set_wine_environment(const WineRun& run) {
    setenv("WINEPREFIX", run.prefix, 1);
    setenv("WINEDEBUG", "-all", 1);
    // No installer of wine's .NET or HTML engines is offered: the game needs neither.
    setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
    // Unset rather than left alone, so that a run without a display does not inherit the caller's.
    if (run.display.empty())
        unsetenv("DISPLAY");
    else
        setenv("DISPLAY", run.display.c_str(), 1);
    // putenv keeps the pointer, not a copy: run.env must live until the exec, which holds as
    // spawn's child never returns.
    for (const std::string& setting : run.env) putenv(const_cast<char*>(setting.c_str()));
}

// The dir must be absolute, since the child has already changed into it when it opens dir/out and
// dir/err.
pid_t spawn(const WineRun& run, const std::string& dir) {
    const std::string program = windows_program(run.program);
    const pid_t pid = fork();
    if (pid != 0) return pid;
    if (chdir(dir.c_str()) != 0) _exit(127);
    set_wine_environment(run);
    const auto redirect = [](int fd, const std::string& path, int flags) {
        const int opened = open(path.c_str(), flags, 0644);
        // When fd was closed, open may return that very number; closing it then would undo the
        // redirection.
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    };
    redirect(0, "/dev/null", O_RDONLY);
    redirect(1, dir + "/out", O_WRONLY | O_CREAT | O_TRUNC);
    redirect(2, dir + "/err", O_WRONLY | O_CREAT | O_TRUNC);
    std::vector<char*> argv = {const_cast<char*>("wine"), const_cast<char*>(program.c_str())};
    for (const std::string& a : run.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp("wine", argv.data());
    // _exit leaves out the exit handlers and the buffered output that the child copied from the
    // test program.
    _exit(127);
}

// An exit with code 2 gives 2; a death by signal gives -1.
int exit_status(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1; }

}  // namespace

std::string windows_program(const std::string& name) {
    return std::string(PORSSIPELI_WINDOWS_BUILD) + "/" + name;
}

bool wine_ready(const WineRun& way, std::string& why) {
    static int ready = -1;
    static std::string reason;
    // Tried once per process: the first caller's prefix and display decide the answer for later
    // callers too.
    if (ready < 0) {
        if (!std::filesystem::exists(windows_program("porssipeli-cli.exe"))) {
            reason = "no Windows build in " PORSSIPELI_WINDOWS_BUILD " (make windows)";
            if (std::getenv("PORSSIPELI_WINDOWS_REQUIRED")) ADD_FAILURE() << reason;
            ready = 0;
        } else {
            WineRun version = way;
            version.program = "porssipeli-cli.exe";
            version.dir.clear();
            version.args = {"--version"};
            const RunResult r = run_wine(version);
            ready = r.status == 0 && r.out.rfind("porssipeli ", 0) == 0;
            if (!ready)
                reason = "wine cannot start the Windows build here (status " +
                         std::to_string(r.status) + "): " + r.err.substr(0, 300);
        }
    }
    why = reason;
    return ready == 1;
}

RunResult run_wine(const WineRun& run) {
    const std::string dir = run.dir.empty() ? temp_dir("wine") : run.dir;
    RunResult r;
    WineGame game{spawn(run, dir), dir};
    if (game.pid < 0 || !wait_wine(game, run.timeout_s)) return r;
    r.status = game.status;
    r.out = read_file(dir + "/out");
    r.err = read_file(dir + "/err");
    return r;
}

WineGame start_wine(const WineRun& run) {
    WineGame game;
    game.dir = run.dir.empty() ? temp_dir("wine-game") : run.dir;
    game.pid = spawn(run, game.dir);
    return game;
}

bool wine_ended(WineGame& game) {
    int raw = 0;
    // A child can be reaped only once, so ended guards the second call; a pid of -1 would make
    // waitpid take any child.
    if (!game.ended && game.pid > 0 && waitpid(game.pid, &raw, WNOHANG) == game.pid) {
        game.ended = true;
        game.status = exit_status(raw);
    }
    return game.ended;
}

bool wait_wine(WineGame& game, int timeout_s) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
    while (std::chrono::steady_clock::now() < end) {
        if (wine_ended(game)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(game.pid, SIGKILL);
    // Reaps the killed child; its status is not kept, so game.status stays as it was.
    waitpid(game.pid, nullptr, 0);
    game.ended = true;
    return false;
}

std::string native_output(const std::string& command) {
    std::string out;
    if (std::FILE* p = popen(command.c_str(), "r")) {
        char piece[4096];
        for (size_t n; (n = std::fread(piece, 1, sizeof piece, p)) > 0;) out.append(piece, n);
        pclose(p);
    }
    return out;
}
