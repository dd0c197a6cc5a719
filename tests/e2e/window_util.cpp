/*
 * Runs the game as a child process and watches it from outside, through its exit status, its
 * output files, its recordings and its window on an X server. A game is forked first, its window
 * is then found by process id, and that id is what the typing and title helpers need. Waiting is
 * done by polling against a steady-clock deadline, so a game that hangs costs a bounded time. The
 * environment set for the test process passes to each game through the fork, where the child then
 * adds its own changes.
 */
#include "window_util.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace {

// Owned by the suite: made in SetUpTestSuite, deleted in TearDownTestSuite, and null outside that
// span, so SetUp may use it without a check.
XServer* g_server = nullptr;

// Called in the forked child only, before the exec, so these changes reach the one game and never
// the test process or later games.
void set_game_environment(Renderer renderer, Screenless screenless) {
    if (renderer == Renderer::software) {
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        setenv("LSAN_OPTIONS", "suppressions=" LSAN_SUPPRESSIONS ":print_suppressions=0", 1);
    } else {
        setenv("PORSSIPELI_PRESENT", "renderer", 1);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    }
    if (screenless == Screenless::yes) {
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "SDL_VIDEODRIVER"})
            unsetenv(v);
    }
}

}  // namespace

void Window::SetUpTestSuite() {
    g_server = new XServer();
    // An empty display means that the server did not start. DISPLAY is then left alone here, and
    // SetUp fails each test.
    if (!g_server->display().empty()) setenv("DISPLAY", g_server->display().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    // Every game in a window records itself: in a folder of the tests', not the user's. It holds
    // an earlier game, so that the runs are no first start (which shows where help is).
    const std::string state = temp_dir("window-state");
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    mkdir((state + "/porssipeli").c_str(), 0700);
    write_file(state + "/porssipeli/earlier.finished.keys", "seed 1\n0 space\n0 space\n9 esc\n");
}

void Window::TearDownTestSuite() {
    delete g_server;
    g_server = nullptr;
}

// The old DISPLAY is copied into before_ ahead of the setenv, since the string getenv returned may
// not outlive the change.
OwnDisplay::OwnDisplay(const char* screen) : server_(screen) {
    if (const char* display = std::getenv("DISPLAY")) before_ = display;
    if (!server_.display().empty()) setenv("DISPLAY", server_.display().c_str(), 1);
}

OwnDisplay::~OwnDisplay() { setenv("DISPLAY", before_.c_str(), 1); }

void Window::SetUp() { ASSERT_FALSE(g_server->display().empty()) << "Xvfb did not start"; }

// Forks, and in the child sets up the folder, the standard streams and the environment before the
// exec. The parent returns without waiting, so a failed chdir or exec shows up later as exit
// status 127.
Game start_game(const std::string& dir, const std::vector<std::string>& args,
                const GameOptions& options) {
    Game g;
    g.dir = dir;
    int broken[2] = {-1, -1};
    // The pipe has to exist before the fork, so that the child inherits its write end. When it
    // cannot be made, the Game goes back with pid -1.
    if (options.broken_stderr && pipe(broken) != 0) return g;
    g.pid = fork();
    if (g.pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        dup2(open("/dev/null", O_RDONLY), 0);
        dup2(open("out", O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
        if (options.broken_stderr) {
            // The child drops its copy of the read end and the parent drops its own below. With no
            // reader left, writes to stderr fail.
            close(broken[0]);
            dup2(broken[1], 2);
        } else {
            dup2(open("err", O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        }
        set_game_environment(options.renderer, options.screenless);
        // The game's home is its folder: F12 saves into its pictures folder, never the user's.
        setenv("HOME", dir.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        // Comes after set_game_environment, so a display named in the options wins even over
        // Screenless::yes, which has just unset DISPLAY.
        if (!options.display.empty()) setenv("DISPLAY", options.display.c_str(), 1);
        std::vector<char*> argv;
        // execvp wants pointers to non-const char. The strings belong to options and args, which
        // stay alive until the exec replaces the process.
        for (const std::string& a : options.wrapper) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(const_cast<char*>(PORSSIPELI_BINARY));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only when the exec failed. _exit skips the exit handlers and stdio flushing that
        // the child inherited from the test process.
        _exit(127);
    }
    if (options.broken_stderr) {
        close(broken[0]);
        close(broken[1]);
    }
    return g;
}

std::string screenshot_path(const std::string& dir, int number) {
    char name[32];
    std::snprintf(name, sizeof name, "/porssipeli-%03d.png", number);
    return dir + "/Pictures/porssipeli" + name;
}

bool Game::ended() {
    // A child can be reaped only once, so an end already seen is answered from the stored fields
    // without another waitpid.
    if (status || end_signal || timed_out) return true;
    int raw = 0;
    // The pid guard matters: waitpid with -1 would reap any child. With WNOHANG a running game
    // gives 0, which differs from pid and so counts as not ended.
    if (pid <= 0 || waitpid(pid, &raw, WNOHANG) != pid) return false;
    if (WIFEXITED(raw)) status = WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) end_signal = WTERMSIG(raw);
    return true;
}

void wait_for_end(Game& g, std::chrono::seconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!g.ended()) {
        if (Clock::now() > deadline) {
            g.timed_out = true;
            kill(g.pid, SIGKILL);
            // Reaps the killed child so that no zombie stays. The raw status is dropped, leaving
            // status empty and timed_out as the only mark of this end.
            waitpid(g.pid, nullptr, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string command_output(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, p)) out += buffer;
        pclose(p);
    }
    return out;
}

std::string find_window(Game& g) {
    const auto deadline = Clock::now() + kWaitLimit;
    const std::string search =
        "xdotool search --onlyvisible --pid " + std::to_string(g.pid) + " 2>/dev/null";
    while (Clock::now() < deadline) {
        std::istringstream ids(command_output(search));
        std::string id;
        if (ids >> id) return id;
        // Checked after the search, to stop at once for a game that is gone. ended() stores the
        // status it reaps, so a later wait_for_end returns straight away.
        if (g.ended()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return "";
}

std::string x11_window_command(const Game& g, const std::string& verb, const std::string& file) {
    std::string line = "'" X11_WINDOW_BINARY "' " + verb + " " + std::to_string(g.pid);
    if (!file.empty()) line += " '" + file + "'";
    return line;
}

int x11_window(const Game& g, const std::string& verb, const std::string& file) {
    return std::system(x11_window_command(g, verb, file).c_str());
}

void type_keys(const std::string& window, const std::string& keys) {
    // The key command names no window, so the keys go to whichever has the focus; focusing must
    // therefore come first.
    const std::string focus = "xdotool windowfocus " + window;
    const std::string type = "xdotool key --delay 60 " + keys;
    ASSERT_EQ(std::system(focus.c_str()), 0);
    ASSERT_EQ(std::system(type.c_str()), 0);
}

namespace {

// The key lines of a recording ("PASS KEY"), its seed line and comments (the progress marks among
// them) left out.
std::vector<std::string> key_lines(const std::string& path) {
    std::vector<std::string> lines;
    std::istringstream in(read_file(path));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string pass, key;
        // Both fields must be present, which drops blank lines. "# at 3000" goes by its first
        // character and "seed 4242" by its first word, while "40 down" is kept whole.
        if (fields >> pass >> key && pass != "seed" && pass[0] != '#') lines.push_back(line);
    }
    return lines;
}

}  // namespace

std::vector<std::string> recorded_keys(const std::string& path) {
    std::vector<std::string> keys;
    for (const std::string& line : key_lines(path)) keys.push_back(line.substr(line.find(' ') + 1));
    return keys;
}

uint64_t last_recorded_pass(const std::string& path) {
    const std::vector<std::string> lines = key_lines(path);
    // stoull stops at the first character that is no digit, so "38000 esc" gives 38000. A
    // recording without keys gives 0.
    return lines.empty() ? 0 : std::stoull(lines.back());
}

std::string Game::ending() const {
    if (status) return "exit " + std::to_string(*status);
    // Tested before the signal, because a run killed at the timeout has end_signal still 0.
    if (timed_out) return "still running: killed";
    return "signal " + std::to_string(end_signal);
}

void expect_clean_end(const Game& g) {
    ASSERT_TRUE(g.status.has_value()) << "the game did not end: " << g.ending() << "\n" << g.err();
    EXPECT_EQ(*g.status, 0) << g.err();
    EXPECT_EQ(g.out(), kFarewell);
}

std::vector<uint32_t> grab(const Game& g, const std::string& file) {
    if (x11_window(g, "grab", file) != 0) return {};
    const std::string data = read_file(file);
    int w = 0, h = 0, offset = 0;
    // %n stores the count of characters read and is not part of sscanf's result, hence 2 for the
    // width and height. For "P6", "640 480" and "255" on lines of their own, offset is 14.
    if (std::sscanf(data.c_str(), "P6 %d %d 255%n", &w, &h, &offset) != 2 || w != 640 || h != 480)
        return {};
    // One whitespace byte ends the header, so with an offset of 14 the pixels begin at byte 15.
    const size_t start = static_cast<size_t>(offset) + 1;
    if (data.size() < start + 3u * 640u * 480u) return {};
    std::vector<uint32_t> pixels(640u * 480u);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const auto* rgb = reinterpret_cast<const unsigned char*>(data.data() + start + 3 * i);
        // Packs three bytes into one number: FF, 80, 00 becomes 0xFF8000, the form that
        // palette_colour's result is compared with.
        pixels[i] = (uint32_t{rgb[0]} << 16) | (uint32_t{rgb[1]} << 8) | rgb[2];
    }
    return pixels;
}

std::vector<uint32_t> picture_once(const Game& g, const std::string& file,
                                   const std::function<bool(const std::vector<uint32_t>&)>& ready) {
    const auto until = Clock::now() + kWaitLimit;
    std::vector<uint32_t> shown = grab(g, file);
    // The first grab is made before the loop, so there is always a picture to judge. A failed grab
    // is empty, and ready must cope with that.
    while (!ready(shown) && Clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        shown = grab(g, file);
    }
    return shown;
}

std::vector<uint32_t> picture_when(const Game& g, const std::string& file, size_t index,
                                   uint32_t colour) {
    return picture_once(g, file, [&](const std::vector<uint32_t>& shown) {
        return shown.size() > index && shown[index] == colour;
    });
}

// Both pictures must hold 640 x 480 pixels, as no size is checked here. The area's edges are
// inclusive: left 10 and right 12 cover three columns.
SignDifferences sign_differences(const std::vector<uint32_t>& shown,
                                 const std::vector<uint8_t>& screen, const SignArea& area) {
    SignDifferences d;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const size_t i = static_cast<size_t>(y * 640 + x);
            if (shown[i] == palette_colour(screen[i])) continue;
            const bool inside =
                x >= area.left && x <= area.right && y >= area.top && y <= area.bottom;
            (inside ? d.inside : d.outside) += 1;
        }
    }
    return d;
}

std::vector<uint32_t> picture_without_sign(const Game& g, const std::string& file,
                                           const std::vector<uint8_t>& screen,
                                           const SignArea& area) {
    return picture_once(g, file, [&](const std::vector<uint32_t>& shown) {
        // The size test has to come first: it keeps an empty grab from being indexed. Differences
        // outside the area do not hold up the wait.
        return shown.size() == screen.size() && sign_differences(shown, screen, area).inside == 0;
    });
}

void KeptGame::SetUp() {
    Window::SetUp();
    dir_ = temp_dir("window-offer");
    // Set before the game starts, since the record is looked for under this state folder
    // afterwards.
    home_.emplace(dir_ + "/state");
    // The script has no esc, so the game plays on after the last key, at pass 300, and can take
    // the live Down typed below.
    write_file(dir_ + "/start.keys", "seed 4242\n0 space\n0 space\n40 down\n300 right\n");
    Game first = start_game(dir_, {"--keys", "start.keys"});
    const std::string window = find_window(first);
    ASSERT_FALSE(window.empty()) << first.err();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // the script has run out
    type_keys(window, "Down");
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    ASSERT_EQ(x11_window(first, "close"), 0);
    wait_for_end(first);
    expect_clean_end(first);
    const std::vector<std::string> names = records_in_folder(dir_ + "/state/porssipeli");
    // Exactly one record must be there, or names[0] might not be the game just closed.
    ASSERT_EQ(names.size(), 1u);
    record_ = dir_ + "/state/porssipeli/" + names[0];
    kept_ = read_file(record_);
}

std::string title_of(const std::string& window) {
    std::string title = command_output("xdotool getwindowname " + window);
    if (!title.empty() && title.back() == '\n') title.pop_back();
    return title;
}

bool title_comes_to(const std::string& window, const std::string& words) {
    const auto until = Clock::now() + kWaitLimit;
    while (title_of(window).find(words) == std::string::npos) {
        if (Clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

std::vector<uint8_t> f12_shot(const std::string& path) {
    const auto until = Clock::now() + kWaitLimit;
    std::vector<uint8_t> pixels;
    // An empty result counts as not there yet, whether the file is missing or gave no pixels, and
    // the read is tried again until the limit.
    while (pixels.empty() && Clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (file_exists(path)) pixels = read_png_indexes(path);
    }
    return pixels;
}
