// A whole game played with a pad, in this process (SDL's virtual pad lives only in the process
// that made it), on SDL's dummy video driver: A leaves the title and help screens, the d-pad buys
// a share, B answers no; five game days end it. The record holds the keys' own names, and it
// replays headless to the same state, which the share bought changed. (Back's question and its
// answer are in tests/display/pad_test.cpp.)
#include <SDL.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "shell/app.h"

namespace {

using namespace std::chrono_literals;

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The keys of a record by name, and the lines of the record without the pass of its last key.
std::vector<std::string> recorded_keys(const std::string& record) {
    std::vector<std::string> keys;
    std::istringstream lines(record);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#' || line.rfind("seed ", 0) == 0) continue;
        keys.push_back(line.substr(line.find(' ') + 1));
    }
    return keys;
}

std::atomic<bool> game_over{false};

// The pad's player, on a thread of its own while the game runs: plugs the pad in once SDL has
// its controllers, then presses the buttons, each held a while.
void play_with_pad(const std::vector<SDL_GameControllerButton>& buttons) {
    for (int i = 0; i < 500 && !SDL_WasInit(SDL_INIT_GAMECONTROLLER); ++i)
        std::this_thread::sleep_for(10ms);
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    SDL_Joystick* pad = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
    std::this_thread::sleep_for(400ms);
    for (const SDL_GameControllerButton button : buttons) {
        if (!pad) break;
        SDL_JoystickSetVirtualButton(pad, button, 1);
        std::this_thread::sleep_for(120ms);
        SDL_JoystickSetVirtualButton(pad, button, 0);
        std::this_thread::sleep_for(250ms);
    }
    // Unplugged while the game still runs: SDL's own closing would not free the pad's handle.
    if (pad) SDL_JoystickClose(pad);
    if (device >= 0) SDL_JoystickDetachVirtual(device);
    // Should the pad have failed, the game ends as by a signal, and the test fails.
    for (int i = 0; i < 200 && !game_over; ++i) std::this_thread::sleep_for(50ms);
    if (!game_over) std::raise(SIGTERM);
}

TEST(PadGame, APadPlaysATradeAndAnAnswerRecordedAsTheKeys) {
    std::string dir_template =
        (std::filesystem::temp_directory_path() / "porssipeli-pad-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir_template.data()), nullptr);
    const std::string dir = dir_template;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    setenv("XDG_STATE_HOME", dir.c_str(), 1);
    const std::string record = dir + "/rec.txt", dump = dir + "/dump.json";
    std::thread player(play_with_pad,
                       std::vector<SDL_GameControllerButton>{
                           SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_A,
                           SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_B});
    const char* argv[] = {"porssipeli", "--seed",       "22",           "--max-days", "5",
                          "--record",   record.c_str(), "--dump-state", dump.c_str()};
    const int status = run_program(9, argv);
    game_over = true;
    player.join();
    EXPECT_EQ(status, 0);
    const std::string played = read_text(record);
    EXPECT_EQ(recorded_keys(played), (std::vector<std::string>{"k", "k", "right", "e"}));
    const std::string live_dump = read_text(dump);
    EXPECT_NE(live_dump.find("\"end\": \"max-days\""), std::string::npos) << live_dump;

    // Replayed headless, the record gives the same state; without its trade, another one.
    const std::string bin = PORSSIPELI_BINARY;
    std::string unbought;
    std::istringstream lines(played);
    for (std::string line; std::getline(lines, line);)
        if (line.find(" right") == std::string::npos) unbought += line + "\n";
    std::ofstream(dir + "/unbought.txt") << unbought;
    for (const auto& [keys, out] : {std::pair{record, dir + "/replay.json"},
                                    std::pair{dir + "/unbought.txt", dir + "/unbought.json"}})
        ASSERT_EQ(std::system(("'" + bin + "' --headless --max-days 5 --keys '" + keys +
                               "' --dump-state '" + out + "' >/dev/null")
                                  .c_str()),
                  0);
    EXPECT_EQ(read_text(dir + "/replay.json"), live_dump);
    EXPECT_NE(read_text(dir + "/unbought.json"), live_dump);
    std::filesystem::remove_all(dir);
}

}  // namespace
