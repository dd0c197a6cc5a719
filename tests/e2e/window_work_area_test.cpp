// The window under a real window manager (openbox): its scale, where a dock's strip is left out
// of the usable desktop area, is held to the area the dock leaves, not to the display; and
// destroyed by another program, it ends the run as a close does, with no word of the pictures
// that the server then refuses for it.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <thread>

#include "window_util.h"

namespace {

// A program run in the background on the current display (stdout and stderr into `log`), ended
// when this goes: SIGTERM, then SIGKILL should it linger.
class Background {
  public:
    Background(const std::vector<std::string>& argv, const std::string& home,
               const std::string& log) {
        pid_ = fork();
        if (pid_ == 0) {
            dup2(open("/dev/null", O_RDONLY), 0);
            const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            dup2(out, 2);
            // Whatever it writes under its home (openbox's cache) goes into the test's folder.
            setenv("HOME", home.c_str(), 1);
            unsetenv("XDG_CONFIG_HOME");
            unsetenv("XDG_CACHE_HOME");
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execvp(args[0], args.data());
            _exit(127);
        }
    }
    ~Background() {
        if (pid_ <= 0 || !running()) return;
        kill(pid_, SIGTERM);
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (running()) {
            if (Clock::now() > deadline) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;
    // Once it has ended it is reaped, and never signalled again (its number may be another's).
    bool running() {
        if (pid_ > 0 && !ended_) ended_ = waitpid(pid_, nullptr, WNOHANG) != 0;
        return pid_ > 0 && !ended_;
    }

  private:
    pid_t pid_ = -1;
    bool ended_ = false;
};

bool installed(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// The work area the window manager announces, "X Y W H\n", once it is `want` (within 20
// seconds); the last one read otherwise.
std::string wait_for_work_area(const std::string& want) {
    const std::string command = "'" X11_WINDOW_BINARY "' workarea";
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    std::string area = command_output(command);
    while (area != want && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        area = command_output(command);
    }
    return area;
}

}  // namespace

// A 1600x1024 display: scale 2 (1280x960 and the frame's 16x48) fits it, but not the 1600x984
// that a 40-pixel dock along the top leaves. So with the dock, `--scale 2` is held to 1 with a
// line naming the usable area and the default is 1; without it, the same display gives 2. Sharp
// fill's window is the largest 4:3 picture beside the frame in the usable area.
TEST_F(Window, ScaleIsHeldToTheAreaThatTheWindowManagerLeavesBesideADock) {
    if (!installed("openbox"))
        GTEST_SKIP() << "openbox is not installed (make deps-test): the usable area under a "
                        "window manager goes untested";
    OwnDisplay display("1600x1024x24");
    ASSERT_FALSE(display.display().empty()) << "Xvfb did not start";
    const std::string home = temp_dir("window-work-area");
    Background manager({"openbox", "--sm-disable"}, home, home + "/openbox.log");
    ASSERT_EQ(wait_for_work_area("0 0 1600 1024\n"), "0 0 1600 1024\n")
        << "openbox did not announce the work area: " << read_file(home + "/openbox.log");

    struct Case {
        std::vector<std::string> args;
        std::string width, height;
        std::string held;  // the usable area named where the scale asked for did not fit
    };
    const std::vector<Case> whole_display = {
        {{}, "1280", "960", ""},
        {{"--scale", "2"}, "1280", "960", ""},
        {{"--scale", "fill"}, "1301", "976", ""},
    };
    const std::vector<Case> beside_dock = {
        {{}, "640", "480", ""},
        {{"--scale", "2"}, "640", "480", "1600x984); using 1"},
        {{"--scale", "fill"}, "1248", "936", ""},
    };
    const auto run = [](const Case& c) {
        SCOPED_TRACE(c.args.empty() ? "default" : c.args.back());
        const std::string dir = temp_dir("window-work-area-game");
        // Recorded beside it: a game kept in the state folder would be offered at the next start.
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--record", "keys.txt"});
        Game g = start_game(dir, args);
        const std::string window = find_window(g);
        ASSERT_FALSE(window.empty()) << g.err();
        const std::string geometry = command_output("xdotool getwindowgeometry --shell " + window);
        EXPECT_NE(geometry.find("WIDTH=" + c.width + "\n"), std::string::npos) << geometry;
        EXPECT_NE(geometry.find("HEIGHT=" + c.height + "\n"), std::string::npos) << geometry;
        type_keys(window, "space space Escape");
        wait_for_end(g);
        expect_clean_end(g);
        if (!c.held.empty()) {
            EXPECT_EQ(g.err(), "porssipeli: " + c.args[0] + " " + c.args[1] +
                                   " does not fit the display (" + c.held + "\n");
        } else {
            EXPECT_EQ(g.err(), "");
        }
    };
    {
        SCOPED_TRACE("no dock");
        for (const Case& c : whole_display) run(c);
    }
    SCOPED_TRACE("dock");
    Background dock({X11_WINDOW_BINARY, "dock", "40"}, home, home + "/dock.log");
    ASSERT_EQ(wait_for_work_area("0 40 1600 984\n"), "0 40 1600 984\n")
        << "the dock's strip did not leave the work area: " << read_file(home + "/dock.log");
    for (const Case& c : beside_dock) run(c);
    EXPECT_TRUE(manager.running()) << read_file(home + "/openbox.log");
}

// Under a window manager, the picture sent as another program destroys the window comes back
// refused (an unknown drawable): that belongs to the window going, and nothing is said of it.
TEST_F(Window, AWindowDestroyedUnderAWindowManagerEndsWithoutAWord) {
    if (!installed("openbox"))
        GTEST_SKIP() << "openbox is not installed (make deps-test): a window destroyed under a "
                        "window manager goes untested";
    OwnDisplay display("1280x1024x24");
    ASSERT_FALSE(display.display().empty()) << "Xvfb did not start";
    const std::string home = temp_dir("window-destroyed-managed");
    Background manager({"openbox", "--sm-disable"}, home, home + "/openbox.log");
    ASSERT_EQ(wait_for_work_area("0 0 1280 1024\n"), "0 0 1280 1024\n")
        << "openbox did not announce the work area: " << read_file(home + "/openbox.log");
    // Whether the refusal comes depends on where the picture's way is: a few games.
    for (int game = 0; game < 4; ++game) {
        SCOPED_TRACE(game);
        const std::string dir = temp_dir("window-destroyed-managed-game");
        Game g = start_game(dir, {"--seed", "3", "--dump-state", "dump.json"});
        const std::string window = find_window(g);
        ASSERT_FALSE(window.empty()) << g.err();
        type_keys(window, "space space");
        ASSERT_EQ(std::system(("xdotool windowclose " + window).c_str()), 0);
        wait_for_end(g, std::chrono::seconds(20));
        expect_clean_end(g);
        EXPECT_EQ(g.err(), "");
        EXPECT_EQ(read_json(dir + "/dump.json")["end"], "closed");
    }
    EXPECT_TRUE(manager.running()) << read_file(home + "/openbox.log");
}
