// Helpers for runs of the program in a window, on an X server of the test program's own (Xvfb):
// starting a game in the background in its own folder, finding its window, typing keys into it
// with xdotool, reading back what it recorded, and waiting for its end.
#pragma once

#include <sys/types.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "e2e_util.h"
#include "shell/overlays.h"
#include "support/x_server.h"

using Clock = std::chrono::steady_clock;
// How long a wait for the window may take: a limit that a busy machine keeps within.
inline constexpr std::chrono::seconds kWaitLimit{30};

// How a run presents. Runs hand their changed rectangles to the window surface, unless a test
// asks for the accelerated renderer (PORSSIPELI_PRESENT=renderer; OpenGL, on Xvfb Mesa's
// software rasteriser), the fallback way, which thus stays tested too. Should a run fall back to
// a renderer by itself, it is SDL's software one. The GL driver is unloaded before the leak
// check runs, so its leaks cannot be named in the suppressions file, and accelerated runs do
// without the leak check (the address and undefined-behaviour checks stay on).
enum class Renderer { software, accelerated };
enum class Screenless { no, yes };

struct GameOptions {
    Renderer renderer = Renderer::software;
    Screenless screenless = Screenless::no;
    bool broken_stderr = false;  // stderr a pipe that nothing reads any more
    std::string display;         // the X display of this run; the test program's when empty
    // A command the game runs under: its name (looked up in PATH) and arguments, then the
    // program's path and arguments.
    std::vector<std::string> wrapper;
};

// The test program's X server, started once for all its tests.
class Window : public testing::Test {
  protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
};

// An unfinished game in a state folder of the test's own: played from a key script, a live key
// taken, closed in the middle of a day.
class KeptGame : public Window {
  protected:
    void SetUp() override;
    std::vector<std::string> records() const {
        return records_in_folder(dir_ + "/state/porssipeli");
    }

    std::string dir_;
    std::optional<StateHome> home_;
    std::string record_, kept_;
};

// An X server of a test's own, of a given size (Xvfb's "WxHxD"), that the games started and the
// helpers run (xdotool, the X helper) use while it lives; the test program's again after.
class OwnDisplay {
  public:
    explicit OwnDisplay(const char* screen);
    ~OwnDisplay();
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;
    const std::string& display() const { return server_.display(); }

  private:
    XServer server_;
    std::string before_;
};

// A run of the program in the background, in its own directory.
struct Game {
    pid_t pid = -1;
    std::string dir;
    std::optional<int> status;
    int end_signal = 0;      // the signal that ended it, where one did
    bool timed_out = false;  // killed by wait_for_end

    // Whether it has ended, its status then kept (never reaped unseen): waits for nothing.
    bool ended();
    std::string out() const { return read_file(dir + "/out"); }
    std::string err() const { return read_file(dir + "/err"); }
    // How it ended, for a failure's message: "exit N", "signal N" or "still running: killed".
    std::string ending() const;
};

Game start_game(const std::string& dir, const std::vector<std::string>& args,
                const GameOptions& options);
inline Game start_game(const std::string& dir, const std::vector<std::string>& args,
                       Renderer renderer = Renderer::software,
                       Screenless screenless = Screenless::no) {
    GameOptions options;
    options.renderer = renderer;
    options.screenless = screenless;
    return start_game(dir, args, options);
}

// Where a game started in dir saves its F12 screenshot `number`: its home is dir, so its pictures
// folder is dir/Pictures.
std::string screenshot_path(const std::string& dir, int number);
// Waits for the game to end; kills it after the timeout, leaving no status.
void wait_for_end(Game& g, std::chrono::seconds timeout = std::chrono::seconds(60));
std::string command_output(const std::string& command);

// The window's title, without a line end.
std::string title_of(const std::string& window);
// Waits, up to a limit that a busy machine keeps within, for the title to hold the words (the
// title is set at most once a second); whether it did.
bool title_comes_to(const std::string& window, const std::string& words);
// Waits, up to the same limit, for F12's screenshot to be written whole (it is written off the
// tick loop): its colour indexes, none when it never came.
std::vector<uint8_t> f12_shot(const std::string& path);
// The id of the game's visible window, found by its process (its title changes in play), once it
// is there; empty when it never came (the game's end, if it ended, kept for wait_for_end).
std::string find_window(Game& g);
// The X helper's command line for the game's windows: "close", "grab" with a file, or "hints".
std::string x11_window_command(const Game& g, const std::string& verb,
                               const std::string& file = "");
int x11_window(const Game& g, const std::string& verb, const std::string& file = "");
// Types keys (xdotool's key names) into the window, one every 60 ms.
void type_keys(const std::string& window, const std::string& keys);
// The keys of a recording, by name, without their passes; comment lines (the progress marks)
// are passed by.
std::vector<std::string> recorded_keys(const std::string& path);
// The pass at which the recording read its last key (its last key line).
uint64_t last_recorded_pass(const std::string& path);
void expect_clean_end(const Game& g);
// The pixels of the window grabbed as a binary PPM into file, as 0xRRGGBB; empty when unreadable.
std::vector<uint32_t> grab(const Game& g, const std::string& file);
// The window's picture once it is ready by the test's measure (or, after the limit that a busy
// machine keeps within, as it is).
std::vector<uint32_t> picture_once(const Game& g, const std::string& file,
                                   const std::function<bool(const std::vector<uint32_t>&)>& ready);
// The window's picture once its pixel at index has the colour (or after the limit, as it is).
std::vector<uint32_t> picture_when(const Game& g, const std::string& file, size_t index,
                                   uint32_t colour);
// How many pixels of the window's picture differ from the game's screen, inside a sign's area and
// outside it.
struct SignDifferences {
    int inside = 0, outside = 0;
};
SignDifferences sign_differences(const std::vector<uint32_t>& shown,
                                 const std::vector<uint8_t>& screen, const SignArea& area);
// The window's picture once it is the game's screen inside the sign's area: the sign gone (or,
// after the limit, as it is).
std::vector<uint32_t> picture_without_sign(const Game& g, const std::string& file,
                                           const std::vector<uint8_t>& screen,
                                           const SignArea& area);
