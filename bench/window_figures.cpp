#include "window_figures.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "support/process_cpu.h"
#include "support/x_server.h"

namespace {

using Clock = std::chrono::steady_clock;

uint64_t now_ns() {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
            .count());
}

void sleep_seconds(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

std::string read_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The game started in `dir` with these arguments; its stderr goes to dir/err.
struct Run {
    pid_t pid = -1;
    std::string dir;

    Run(const std::string& binary, const std::string& directory,
        const std::vector<std::string>& args)
        : dir(directory) {
        pid = fork();
        if (pid != 0) return;
        if (chdir(dir.c_str()) != 0) _exit(127);
        dup2(open("/dev/null", O_RDONLY), 0);
        dup2(open("/dev/null", O_WRONLY), 1);
        dup2(open("err", O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        setenv("PORSSIPELI_STATS", "1", 1);
        // A game in the window records itself in the state folder: the run's own, not the user's.
        setenv("XDG_STATE_HOME", dir.c_str(), 1);
        std::vector<char*> argv = {const_cast<char*>(binary.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    // Ends the run as a window's close does, and waits for it.
    void end() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    ~Run() {
        end();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    std::string err() const { return read_text(dir + "/err"); }
};

// The figures the window printed as it closed.
struct Stats {
    bool ok = false;
    std::string way;
    double passes = 0, play_seconds = 0, presents = 0, seconds = 0, refresh_ns = 0;
    double first_present_ns = 0;
};

Stats read_stats(const std::string& err) {
    Stats s;
    const size_t at = err.find("porssipeli: stats: way ");
    if (at == std::string::npos) return s;
    char way[16] = {};
    unsigned long long passes = 0, presents = 0, refresh = 0, first = 0;
    s.ok = std::sscanf(err.c_str() + at,
                       "porssipeli: stats: way %15[a-z], %llu passes in %lf s of play, %llu "
                       "presents in %lf s, refresh %llu ns, first present at %llu ns",
                       way, &passes, &s.play_seconds, &presents, &s.seconds, &refresh, &first) == 7;
    s.way = way;
    s.passes = static_cast<double>(passes);
    s.presents = static_cast<double>(presents);
    s.refresh_ns = static_cast<double>(refresh);
    s.first_present_ns = static_cast<double>(first);
    return s;
}

std::string make_dir(const char* name) {
    std::string pattern = std::string("/tmp/porssipeli-bench-") + name + "-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::perror("bench: a directory of its own");
        std::exit(1);
    }
    return pattern;
}

void write_text(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Key scripts: past the title and help screens, then (at the fastest) "-" until 50 ticks a day,
// one a pass; Esc far beyond the run.
std::string play_script(bool fastest) {
    std::string s = "0 space\n0 space\n";
    if (fastest)
        for (int i = 0; i < (3450 - 50) / 100; ++i) s += std::to_string(i) + " minus\n";
    return s + "999999999 esc\n";
}

// Share of a core, in percent, of a process over a span.
struct Span {
    pid_t pid;
    double cpu0;
    uint64_t t0;
    explicit Span(pid_t p) : pid(p), cpu0(cpu_seconds(p)), t0(now_ns()) {}
    double percent() const {
        const double wall = static_cast<double>(now_ns() - t0) / 1e9;
        return wall > 0 ? 100.0 * (cpu_seconds(pid) - cpu0) / wall : 0;
    }
};

// How a play run is started.
enum class Play { start_speed, fastest, watch_64x };

PlayFigures measure_play(const std::string& binary, const XServer& x, Play play, double seconds) {
    const bool watch = play == Play::watch_64x;
    const std::string dir = make_dir(watch ? "watch" : play == Play::fastest ? "fastest" : "start");
    write_text(dir + "/keys.txt", "seed 7\n" + play_script(play == Play::fastest));
    Run run(binary, dir,
            watch ? std::vector<std::string>{"--watch", "keys.txt", "--scale", "2"}
                  : std::vector<std::string>{"--seed", "7", "--scale", "2", "--keys", "keys.txt"});
    sleep_seconds(2);
    // The watch's "-" doubles its speed: six of them typed into its window make 64 times.
    const std::string faster = "w=$(xdotool search --onlyvisible --pid " + std::to_string(run.pid) +
                               " | head -n 1) && xdotool windowfocus \"$w\" && xdotool key "
                               "--delay 60 minus minus minus minus minus minus >/dev/null 2>&1";
    if (watch && std::system(faster.c_str()) != 0) return {};
    sleep_seconds(1);  // start-up, and the speed keys
    const Span game(run.pid), server(x.pid());
    sleep_seconds(seconds);
    PlayFigures f;
    f.game_cpu = game.percent();
    f.xvfb_cpu = server.percent();
    run.end();
    const Stats s = read_stats(run.err());
    f.ok = s.ok && s.seconds > 0 && s.play_seconds > 0;
    if (!f.ok) return f;
    f.way = s.way;
    f.presents_per_second = s.presents / s.seconds;
    f.passes_per_second = s.passes / s.play_seconds;
    f.refresh_hz = s.refresh_ns > 0 ? 1e9 / s.refresh_ns : 0;
    return f;
}

// The game's share of a core while it waits on the title screen, or plays with its window
// unmapped (the nearest to minimised that a server without a window manager has); and the
// presents of the whole run.
struct StillFigures {
    double cpu = -1;
    double presents = -1;
};

StillFigures measure_still(const std::string& binary, bool hidden, double seconds) {
    const std::string dir = make_dir(hidden ? "hidden" : "title");
    std::vector<std::string> args = {"--seed", "7", "--scale", "2"};
    if (hidden) {
        write_text(dir + "/keys.txt", play_script(false));
        args.insert(args.end(), {"--keys", "keys.txt"});
    }
    Run run(binary, dir, args);
    sleep_seconds(2);
    StillFigures f;
    // The window found by its process: its title changes in play.
    const std::string unmap =
        "xdotool search --pid " + std::to_string(run.pid) + " windowunmap >/dev/null 2>&1";
    if (hidden && std::system(unmap.c_str()) != 0) return f;
    sleep_seconds(1);
    const Span game(run.pid);
    sleep_seconds(seconds);
    f.cpu = game.percent();
    run.end();
    const Stats s = read_stats(run.err());
    if (s.ok) f.presents = s.presents;
    return f;
}

double median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// From launch to the end of the title screen's first present, in ms (the median of a few).
double startup_window_ms(const std::string& binary) {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        const std::string dir = make_dir("startup");
        const uint64_t launched = now_ns();
        Run run(binary, dir, {"--seed", "7", "--scale", "2"});
        sleep_seconds(1.0);
        run.end();
        const Stats s = read_stats(run.err());
        if (s.ok && s.first_present_ns > static_cast<double>(launched))
            times.push_back((s.first_present_ns - static_cast<double>(launched)) / 1e6);
    }
    return median(times);
}

// Headless, a run with no keys ends on the title screen once it is drawn: from launch to its
// exit, in ms (the median of a few).
double startup_headless_ms(const std::string& binary) {
    std::vector<double> times;
    for (int i = 0; i < 11; ++i) {
        const std::string dir = make_dir("headless");
        const uint64_t launched = now_ns();
        Run run(binary, dir, {"--headless", "--seed", "7"});
        waitpid(run.pid, nullptr, 0);
        run.pid = -1;
        times.push_back(static_cast<double>(now_ns() - launched) / 1e6);
    }
    return median(times);
}

}  // namespace

WindowFigures measure_window(const std::string& binary, double seconds) {
    WindowFigures w;
    w.seconds = seconds;
    w.startup_headless_ms = startup_headless_ms(binary);
    const XServer x("1920x1080x24");
    if (x.display().empty()) {
        w.missing = "Xvfb did not start";
        return w;
    }
    setenv("DISPLAY", x.display().c_str(), 1);
    for (const char* v : {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "PORSSIPELI_PRESENT"}) unsetenv(v);
    std::fprintf(stderr, "bench: the window on Xvfb %s, about %.0f s\n", x.display().c_str(),
                 3 * (seconds + 3) + 2 * 13 + 10);
    w.startup_window_ms = startup_window_ms(binary);
    w.start_speed = measure_play(binary, x, Play::start_speed, seconds);
    w.fastest = measure_play(binary, x, Play::fastest, seconds);
    w.watch_64x = measure_play(binary, x, Play::watch_64x, seconds);
    const StillFigures title = measure_still(binary, false, 10);
    w.title_cpu = title.cpu;
    w.title_presents = title.presents;
    w.hidden_cpu = measure_still(binary, true, 10).cpu;
    return w;
}
