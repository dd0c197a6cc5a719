// The window's way kept between starts, on an X server of the test's own (Xvfb): F10's picture
// and a resized window are there again at the next start; what the command line chose wins for
// its run and is not kept; a damaged settings file is told in one line and passed by, and the
// game starts as it would without one. Every game's home (and so its config folder) is its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "window_util.h"

namespace {

std::string settings_path(const std::string& dir) { return dir + "/.config/porssipeli/settings"; }

void write_settings_file(const std::string& dir, const std::string& text) {
    std::filesystem::create_directories(dir + "/.config/porssipeli");
    write_file(settings_path(dir), text);
}

// The window's size as "WxH", once it is want (or after two seconds, what it is then).
std::string window_size(const std::string& window, const std::string& want = "") {
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    for (;;) {
        const std::string geometry = command_output("xdotool getwindowgeometry --shell " + window);
        const auto value = [&](const std::string& name) {
            const size_t at = geometry.find(name + "=");
            if (at == std::string::npos) return std::string("?");
            const size_t from = at + name.size() + 1;
            return geometry.substr(from, geometry.find('\n', from) - from);
        };
        const std::string size = value("WIDTH") + "x" + value("HEIGHT");
        if (want.empty() || size == want || Clock::now() > deadline) return size;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// A game started in dir with args: its window found, keys typed, then ended by the title screens'
// Space, Space and Esc. The window's size as it opened.
std::string play(const std::string& dir, const std::vector<std::string>& args,
                 const std::string& keys, const std::string& resize = "") {
    // Recorded in dir, not the state folder: a game kept there would be offered at the next start.
    std::vector<std::string> recorded = args;
    recorded.insert(recorded.end(), {"--record", "keys.txt"});
    Game g = start_game(dir, recorded);
    const std::string window = find_window(g);
    EXPECT_FALSE(window.empty()) << g.err();
    if (window.empty()) return "";
    const std::string opened = window_size(window);
    if (!keys.empty()) type_keys(window, keys);
    if (!resize.empty()) {
        const std::string w = resize.substr(0, resize.find('x'));
        const std::string h = resize.substr(resize.find('x') + 1);
        EXPECT_EQ(std::system(("xdotool windowsize " + window + " " + w + " " + h).c_str()), 0);
        EXPECT_EQ(window_size(window, resize), resize);
    }
    type_keys(window, "space space Escape");
    wait_for_end(g);
    expect_clean_end(g);
    return opened;
}

TEST_F(Window, F10AndTheSizeAreThereAgainAtTheNextStart) {
    const std::string dir = temp_dir("window-settings");
    EXPECT_EQ(play(dir, {}, "F10", "1000x800"), "640x480");
    const std::string kept = read_file(settings_path(dir));
    // F10 turned the default fill rule to whole pixels only.
    EXPECT_NE(kept.find("\npicture=whole\n"), std::string::npos) << kept;
    EXPECT_NE(kept.find("\nwindow=1000x800\n"), std::string::npos) << kept;
    EXPECT_NE(kept.find("\nfullscreen=no\n"), std::string::npos) << kept;
    // Started again at that size in whole pixels; F10 now turns them back to the fill rule.
    EXPECT_EQ(play(dir, {}, "F10"), "1000x800");
    const std::string again = read_file(settings_path(dir));
    EXPECT_NE(again.find("\npicture=fill\n"), std::string::npos) << again;
    EXPECT_NE(again.find("\nwindow=1000x800\n"), std::string::npos) << again;
}

TEST_F(Window, TheCommandLinesScaleWinsForItsRunAndIsNotKept) {
    const std::string dir = temp_dir("window-settings-options");
    const std::string kept = "# kept\npicture=fill\nfullscreen=no\nwindow=1000x800\nlang=fi\n";
    write_settings_file(dir, kept);
    for (const char* scale : {"1", "fill"}) {
        SCOPED_TRACE(scale);
        const std::string opened = play(dir, {"--scale", scale}, "F10", "900x700");
        // At 1280x1024, one whole scale fits; sharp fill takes the desktop.
        EXPECT_EQ(opened, std::string(scale) == "1" ? "640x480" : "1264x948");
        EXPECT_EQ(read_file(settings_path(dir)), kept);
    }
    // Without the option the kept size again; F10 rewrites the file, the language line kept.
    EXPECT_EQ(play(dir, {}, "F10"), "1000x800");
    const std::string rewritten = read_file(settings_path(dir));
    EXPECT_NE(rewritten.find("\npicture=whole\n"), std::string::npos) << rewritten;
    EXPECT_NE(rewritten.find("\nlang=fi\n"), std::string::npos) << rewritten;
}

TEST_F(Window, ADamagedSettingsFileIsToldInOneLineAndPassedBy) {
    struct Case {
        const char* what;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"a bad value", "picture=fill\nwindow=1000x\n"},
        {"a foreign file", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = temp_dir("window-settings-damaged");
        write_settings_file(dir, c.text);
        Game g = start_game(dir, {"--record", "keys.txt"});
        const std::string window = find_window(g);
        ASSERT_FALSE(window.empty()) << g.err();
        EXPECT_EQ(window_size(window), "640x480");
        type_keys(window, "F10 space space Escape");
        wait_for_end(g);
        expect_clean_end(g);
        const std::string err = g.err();
        EXPECT_EQ(err.rfind("porssipeli: settings file ", 0), 0u) << err;
        EXPECT_NE(err.find("using the defaults\n"), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        // Not ours: never written over.
        EXPECT_EQ(read_file(settings_path(dir)), c.text);
    }
}

}  // namespace
