// What the window shows, on an X server of the test's own (Xvfb): exactly the screen, each pixel
// a whole square, by either way of presenting; presents only when the screen changed, at most
// once a refresh; --scale and the fullscreen keys size it; its title shows the speed and the
// date or the pause; it has the game's icon; the pointer hides while keys are used.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "display/overlay.h"
#include "shell/overlays.h"
#include "support/png_read.h"
#include "window_util.h"

namespace {

// The pixels of a binary PPM as 0xRRGGBB, with its size.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

Picture read_ppm(const std::string& path) {
    Picture p;
    const std::string data = read_file(path);
    int offset = 0;
    if (std::sscanf(data.c_str(), "P6 %d %d 255%n", &p.width, &p.height, &offset) != 2) return {};
    const size_t start = static_cast<size_t>(offset) + 1;  // one blank after the header
    const size_t count = static_cast<size_t>(p.width) * static_cast<size_t>(p.height);
    if (data.size() < start + 3 * count) return {};
    for (size_t i = 0; i < count; ++i) {
        const auto* rgb = reinterpret_cast<const unsigned char*>(data.data() + start + 3 * i);
        p.pixels.push_back((uint32_t{rgb[0]} << 16) | (uint32_t{rgb[1]} << 8) | rgb[2]);
    }
    return p;
}

// A sign laid over the picture: where it lies (screen pixels, corners included), the colours it
// is drawn in, and whether the rest of the picture is dimmed under it.
struct SignOver {
    SignArea area;
    std::vector<uint8_t> colours;
    bool dims;
};
// The paused picture stays readable around its sign.
const SignOver kPauseSign{kPauseSignArea, {1, 14, 15}, false};  // blue, yellow, white
const SignOver kGuide{kGuideArea, {1, 10, 11, 14, 15}, true};   // and light green and light cyan

// The window's picture is the screen, each pixel a scale x scale square; with a sign over it,
// the sign's area in the sign's colours (each of them seen) and the rest of the picture as it is,
// or dimmed by the display's stipple of black where the sign dims it.
void expect_shows_the_screen(const Picture& shown, const std::vector<uint8_t>& screen, int scale,
                             const SignOver* sign = nullptr) {
    const int width = 640 * scale, height = 480 * scale;
    ASSERT_EQ(shown.width, width);
    ASSERT_EQ(shown.height, height);
    ASSERT_EQ(screen.size(), 640u * 480u);
    int wrong = 0, colours_seen = 0;
    bool seen[16] = {}, sign_seen[16] = {};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int sx = x / scale, sy = y / scale;
            const uint32_t got = shown.pixels[static_cast<size_t>(y * width + x)];
            if (sign && sx >= sign->area.left && sx <= sign->area.right && sy >= sign->area.top &&
                sy <= sign->area.bottom) {
                // The sign too is in whole pixels.
                bool known =
                    got == shown.pixels[static_cast<size_t>(sy * scale * width + sx * scale)];
                for (const uint8_t c : sign->colours) {
                    if (got == palette_colour(c)) sign_seen[c] = true;
                }
                known = known && std::any_of(sign->colours.begin(), sign->colours.end(),
                                             [&](uint8_t c) { return got == palette_colour(c); });
                wrong += !known;
                continue;
            }
            const uint8_t index = screen[static_cast<size_t>(sy * 640 + sx)];
            const uint32_t want =
                palette_colour(sign && sign->dims && dimmed_out(sx, sy) ? 0 : index);
            wrong += got != want;
            if (index < 16 && !seen[index]) {
                seen[index] = true;
                ++colours_seen;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(colours_seen, 3);  // a screen with something on it, not a blank
    if (sign) {
        for (const uint8_t c : sign->colours) EXPECT_TRUE(sign_seen[c]) << "colour " << int{c};
    }
}

void expect_window_shows_the_screen(Renderer renderer) {
    // A desktop with room for scale 2 and its frame.
    const OwnDisplay wide("1920x1080x24");
    ASSERT_FALSE(wide.display().empty());
    const std::string dir = temp_dir("window-pixels");
    write_file(dir + "/script.txt", "0 space\n0 space\n1000000 esc\n");
    Game g = start_game(dir, {"--seed", "14", "--keys", "script.txt", "--scale", "2"}, renderer);
    const std::string window = find_window(g);
    ASSERT_FALSE(window.empty()) << g.err();
    // A second and a half of play, drawn a changed rectangle at a time; then held still by
    // Pause, the window grabbed (the picture dimmed under the pause sign), and the screen saved
    // by F12 (the game's alone).
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    type_keys(window, "Pause");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(x11_window(g, "grab", dir + "/window.ppm"), 0);
    type_keys(window, "F12");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(x11_window(g, "close"), 0);
    wait_for_end(g);
    expect_clean_end(g);

    expect_shows_the_screen(read_ppm(dir + "/window.ppm"),
                            read_png_indexes(screenshot_path(dir, 1)), 2, &kPauseSign);
}

TEST_F(Window, TheWindowShowsTheScreenInWholePixels) {
    expect_window_shows_the_screen(Renderer::software);
}

TEST_F(Window, TheAcceleratedRendererShowsTheSame) {
    expect_window_shows_the_screen(Renderer::accelerated);
}

// The figures a window prints when it closes with PORSSIPELI_STATS set.
struct PresentStats {
    std::string way;
    uint64_t passes = 0, presents = 0, refresh_ns = 0;
    double seconds = 0;
};

std::optional<PresentStats> present_stats(const std::string& err) {
    const size_t at = err.find("porssipeli: stats: way ");
    if (at == std::string::npos) return std::nullopt;
    char way[16] = {};
    unsigned long long passes = 0, presents = 0, refresh = 0;
    double play_seconds = 0;
    PresentStats s;
    if (std::sscanf(err.c_str() + at,
                    "porssipeli: stats: way %15[a-z], %llu passes in %lf s of play, %llu presents "
                    "in %lf s, refresh %llu ns",
                    way, &passes, &play_seconds, &presents, &s.seconds, &refresh) != 6)
        return std::nullopt;
    s.way = way;
    s.passes = passes;
    s.presents = presents;
    s.refresh_ns = refresh;
    return s;
}

// The runs started while one lives print their figures.
struct StatsOn {
    StatsOn() { setenv("PORSSIPELI_STATS", "1", 1); }
    ~StatsOn() { unsetenv("PORSSIPELI_STATS"); }
    StatsOn(const StatsOn&) = delete;
    StatsOn& operator=(const StatsOn&) = delete;
};

// Presents follow changes: a title screen that stands still is presented once (or again when
// the window is exposed), play at most once a refresh; both ways of presenting count alike.
TEST_F(Window, TheWindowPresentsOnlyWhenTheScreenChangedAtMostOnceARefresh) {
    for (const Renderer renderer : {Renderer::software, Renderer::accelerated}) {
        const bool accelerated = renderer == Renderer::accelerated;
        SCOPED_TRACE(accelerated ? "renderer" : "surface");
        const StatsOn stats;
        const std::string dir = temp_dir("window-presents");
        Game still = start_game(dir, {"--seed", "15"}, renderer);
        ASSERT_FALSE(find_window(still).empty()) << still.err();
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        ASSERT_EQ(x11_window(still, "close"), 0);
        wait_for_end(still);
        expect_clean_end(still);
        const std::optional<PresentStats> title = present_stats(still.err());
        ASSERT_TRUE(title.has_value()) << still.err();
        EXPECT_EQ(title->way, accelerated ? "renderer" : "surface");
        EXPECT_GE(title->presents, 1u);
        EXPECT_LE(title->presents, 3u);
        EXPECT_EQ(title->passes, 0u);

        write_file(dir + "/script.txt", "0 space\n0 space\n1000000 esc\n");
        Game play = start_game(dir, {"--seed", "15", "--keys", "script.txt"}, renderer);
        ASSERT_FALSE(find_window(play).empty()) << play.err();
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        ASSERT_EQ(x11_window(play, "close"), 0);
        wait_for_end(play);
        expect_clean_end(play);
        const std::optional<PresentStats> s = present_stats(play.err());
        ASSERT_TRUE(s.has_value()) << play.err();
        ASSERT_GT(s->refresh_ns, 0u);
        const double most = s->seconds * 1e9 / static_cast<double>(s->refresh_ns) + 1;
        EXPECT_LE(static_cast<double>(s->presents), most);
        EXPECT_GE(s->presents, 10u);  // the clock hand turns all the time
        EXPECT_GT(s->passes, 1000u);
    }
}

TEST_F(Window, ScaleOptionSizesTheWindowAndFullscreenKeysKeepIt) {
    struct Case {
        std::vector<std::string> args;
        std::string width, height;
        std::string held;  // the display named where the scale asked for did not fit, and the scale
        bool wide = false;
    };
    // Xvfb's 1280x1024 desktop leaves no room for scale 2 with a frame: 1 is the default, and a
    // scale asked for is held to it. On 2560x1440 the default is 2 (960 lines and the title bar);
    // scale 3's 1920x1440 would fit the display itself but not under the title bar. Sharp fill
    // takes the largest 4:3 size beside the frame (16 and 48 pixels).
    const std::vector<Case> cases = {
        {{}, "640", "480", ""},
        {{"--scale", "1"}, "640", "480", ""},
        {{"--scale", "2"}, "640", "480", "1280x1024); using 1"},
        {{"--scale", "20"}, "640", "480", "1280x1024); using 1"},
        {{"--scale", "fill"}, "1264", "948", ""},
        {{}, "1280", "960", "", true},
        {{"--scale", "3"}, "1280", "960", "2560x1440); using 2", true},
        {{"--scale", "fill"}, "1856", "1392", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.args.empty() ? "default" : c.args.back()) + (c.wide ? " wide" : ""));
        // A desktop as wide as a 2560x1440 monitor's, on an X server of this case's own: without
        // a window manager the usable area is the whole display.
        std::optional<OwnDisplay> wide;
        if (c.wide) {
            wide.emplace("2560x1440x24");
            ASSERT_FALSE(wide->display().empty());
        }
        const std::string dir = temp_dir("window-scale");
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--record", "keys.txt"});
        Game g = start_game(dir, args);
        const std::string window = find_window(g);
        ASSERT_FALSE(window.empty()) << g.err();
        const std::string geometry = command_output("xdotool getwindowgeometry --shell " + window);
        EXPECT_NE(geometry.find("WIDTH=" + c.width + "\n"), std::string::npos) << geometry;
        EXPECT_NE(geometry.find("HEIGHT=" + c.height + "\n"), std::string::npos) << geometry;
        // The window manager learns that the window cannot be made smaller than the screen.
        EXPECT_EQ(command_output(x11_window_command(g, "hints")), "min 640 480\n");
        // Into fullscreen and out again (by both keys): the window has its size back. Without a
        // window manager, as on Xvfb, fullscreen itself does not happen.
        type_keys(window, "F11 alt+Return F11 alt+KP_Enter");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const std::string after = command_output("xdotool getwindowgeometry --shell " + window);
        EXPECT_NE(after.find("WIDTH=" + c.width + "\n"), std::string::npos) << after;
        EXPECT_NE(after.find("HEIGHT=" + c.height + "\n"), std::string::npos) << after;
        type_keys(window, "space space Escape");
        wait_for_end(g);
        expect_clean_end(g);
        // The window's keys (and the Enter of Alt+Enter) are not the game's.
        const std::vector<std::string> expected = {"space", "space", "esc"};
        EXPECT_EQ(recorded_keys(dir + "/keys.txt"), expected);
        if (!c.held.empty()) {
            const std::string note = "porssipeli: " + c.args[0] + " " + c.args[1] +
                                     " does not fit the display (" + c.held + "\n";
            EXPECT_EQ(g.err(), note);
        } else {
            EXPECT_EQ(g.err(), "");
        }
    }
}

// Waits, up to the limit, for a title that matches; the last title seen.
std::string wait_for_title(const std::string& window, const std::regex& want) {
    const auto deadline = Clock::now() + kWaitLimit;
    std::string title = title_of(window);
    while (!std::regex_match(title, want) && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        title = title_of(window);
    }
    return title;
}

// P holds the game with the pause sign over the picture; F1 then shows the guide over it, the game
// still held, and F1 again closes it back into the pause. F12 saves the game's screen alone, the
// same every time.
TEST_F(Window, TheGuideAndThePauseSignLieOverThePictureAlone) {
    const std::string dir = temp_dir("window-signs");
    write_file(dir + "/script.txt", "0 space\n0 space\n1000000 esc\n");
    Game g = start_game(dir, {"--seed", "18", "--keys", "script.txt", "--scale", "1"});
    const std::string window = find_window(g);
    ASSERT_FALSE(window.empty()) << g.err();
    const auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(400)); };
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    type_keys(window, "p");
    settle();
    ASSERT_EQ(x11_window(g, "grab", dir + "/paused.ppm"), 0);
    type_keys(window, "F12 F1");
    settle();
    ASSERT_EQ(x11_window(g, "grab", dir + "/guide.ppm"), 0);
    type_keys(window, "F12 F1");
    settle();
    ASSERT_EQ(x11_window(g, "grab", dir + "/back.ppm"), 0);
    type_keys(window, "F12");
    settle();
    ASSERT_EQ(x11_window(g, "close"), 0);
    wait_for_end(g);
    expect_clean_end(g);
    const std::vector<uint8_t> paused = read_png_indexes(screenshot_path(dir, 1));
    EXPECT_EQ(read_png_indexes(screenshot_path(dir, 2)), paused);
    EXPECT_EQ(read_png_indexes(screenshot_path(dir, 3)), paused);
    expect_shows_the_screen(read_ppm(dir + "/paused.ppm"), paused, 1, &kPauseSign);
    expect_shows_the_screen(read_ppm(dir + "/guide.ppm"), paused, 1, &kGuide);
    expect_shows_the_screen(read_ppm(dir + "/back.ppm"), paused, 1, &kPauseSign);
}

// The window's own keys, F1 and P among them, never reach the game nor its record, on any screen;
// the same codes from a key script do.
TEST_F(Window, WindowKeysNeverReachTheGameButScriptedOnesDo) {
    const std::string dir = temp_dir("window-own-keys");
    Game g = start_game(dir, {"--seed", "19", "--record", "live.txt"});
    const std::string window = find_window(g);
    ASSERT_FALSE(window.empty()) << g.err();
    // On the title screen the guide and back; on the help screen a pause ended by a key; in play
    // the guide (the arrow typed while it is shown goes nowhere), and pauses by p and by P, each
    // ended by a key that goes nowhere either; F10 twice, sharp fill and back.
    type_keys(window, "F1 Down F1 space p x space F10 F1 Down Escape p x P Up F10 Escape");
    wait_for_end(g);
    expect_clean_end(g);
    EXPECT_EQ(recorded_keys(dir + "/live.txt"),
              (std::vector<std::string>{"space", "space", "esc"}));

    write_file(dir + "/script.txt",
               "seed 19\n0 space\n0 space\n5 112\n6 ext:59\n7 80\n8 ext:68\n9 esc\n");
    const std::vector<std::string> args = {"--keys",     "script.txt",   "--record",
                                           "played.txt", "--dump-state", "dump.json"};
    Game scripted = start_game(dir, args);
    wait_for_end(scripted);
    expect_clean_end(scripted);
    EXPECT_EQ(recorded_keys(dir + "/played.txt"),
              (std::vector<std::string>{"space", "space", "112", "ext:59", "80", "ext:68", "esc"}));
    EXPECT_EQ(read_json(dir + "/dump.json")["passes"], 10);
}

// A player whose state folder holds no game yet is shown where help is, in the title bar, in
// the language of the locale; once a game is kept there, no more.
TEST_F(Window, AFirstStartShowsWhereHelpIs) {
    const std::string suite_state = std::getenv("XDG_STATE_HOME");
    const struct {
        const char* lang;
        const char* hint;
    } cases[] = {{"C.UTF-8", " - F1: help"}, {"fi_FI.UTF-8", " - F1: ohje"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        const std::string dir = temp_dir("window-first");
        setenv("XDG_STATE_HOME", (dir + "/state").c_str(), 1);
        setenv("LANG", c.lang, 1);
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        for (const bool first : {true, false}) {
            Game g = start_game(dir, {"--seed", "20"});
            const std::string window = find_window(g);
            ASSERT_FALSE(window.empty()) << g.err();
            const std::string hint = first ? c.hint : "";
            const std::regex title("porssipeli" + hint);
            EXPECT_TRUE(std::regex_match(wait_for_title(window, title), title));
            type_keys(window, "space space");
            const std::regex playing("porssipeli - 1,0 pv/s - [0-9.]+2000" + hint);
            EXPECT_TRUE(std::regex_match(wait_for_title(window, playing), playing));
            type_keys(window, "Escape");
            wait_for_end(g);
            expect_clean_end(g);
        }
    }
    setenv("XDG_STATE_HOME", suite_state.c_str(), 1);
    unsetenv("LANG");
}

// --lang decides the window's words over the locale: the first start's hint and the title bar in
// the language chosen, and the farewell with them.
TEST_F(Window, LangChoosesTheWindowsWordsOverTheLocale) {
    const std::string suite_state = std::getenv("XDG_STATE_HOME");
    const struct {
        const char* locale;
        const char* lang;
        const char* playing;
        const char* farewell;
    } cases[] = {
        {"fi_FI.UTF-8", "en", "porssipeli - 1.0 days/s - [0-9.]+2000 - F1: help", "Game by: "},
        {"C.UTF-8", "fi", "porssipeli - 1,0 pv/s - [0-9.]+2000 - F1: ohje", "Pelin teki: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        const std::string dir = temp_dir(std::string("window-lang-") + c.lang);
        setenv("XDG_STATE_HOME", (dir + "/state").c_str(), 1);
        setenv("LANG", c.locale, 1);
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        Game g = start_game(dir, {"--seed", "20", "--lang", c.lang});
        const std::string window = find_window(g);
        ASSERT_FALSE(window.empty()) << g.err();
        type_keys(window, "space space");
        const std::regex playing(c.playing);
        EXPECT_TRUE(std::regex_match(wait_for_title(window, playing), playing));
        type_keys(window, "Escape");
        wait_for_end(g);
        ASSERT_TRUE(g.status.has_value()) << g.ending() << "\n" << g.err();
        EXPECT_EQ(*g.status, 0) << g.err();
        EXPECT_EQ(g.out().find(c.farewell), 0u) << g.out();
    }
    setenv("XDG_STATE_HOME", suite_state.c_str(), 1);
    unsetenv("LANG");
}

TEST_F(Window, TheTitleShowsTheSpeedAndTheDateOrThePause) {
    const std::string dir = temp_dir("window-title");
    // Thirty "-" make the day 450 passes long: 7.7 game days a second.
    std::string script = "0 space\n0 space\n";
    for (int pass = 1; pass <= 30; ++pass) script += std::to_string(pass) + " minus\n";
    write_file(dir + "/script.txt", script + "100000000 esc\n");
    Game g = start_game(dir, {"--seed", "15", "--keys", "script.txt"});
    const std::string window = find_window(g);
    ASSERT_FALSE(window.empty()) << g.err();
    // On X11 the parts are set apart by hyphens (the program runs in the C locale).
    const std::regex playing("porssipeli - 7,7 pv/s - ([1-9]|[12][0-9]|30)\\.[1-9]\\.2000");
    EXPECT_TRUE(std::regex_match(wait_for_title(window, playing), playing));
    type_keys(window, "Pause");
    const std::regex paused("porssipeli - tauko");
    EXPECT_TRUE(std::regex_match(wait_for_title(window, paused), paused));
    // The date stands still while the game is held.
    type_keys(window, "x");
    EXPECT_TRUE(std::regex_match(wait_for_title(window, playing), playing));
    ASSERT_EQ(x11_window(g, "close"), 0);
    wait_for_end(g);
    expect_clean_end(g);
}

// The game's screen in F12's screenshot number n, once it is written whole (off the tick loop).
std::vector<uint8_t> screenshot_of(const std::string& dir, int n) {
    return f12_shot(screenshot_path(dir, n));
}

// Every key of the window pressed in a pause keeps it as it is: the game's screen stands still
// through them all (at 7.7 game days a second its clock would move) and the title tells the
// pause; then a key of the game resumes it.
TEST_F(Window, EveryWindowKeyKeepsAPauseAndOnlyAGameKeyEndsIt) {
    const std::string dir = temp_dir("window-pause-keys");
    std::string script = "0 space\n0 space\n";
    for (int pass = 1; pass <= 30; ++pass) script += std::to_string(pass) + " minus\n";
    write_file(dir + "/script.txt", script + "100000000 esc\n");
    Game g = start_game(dir, {"--seed", "15", "--keys", "script.txt", "--scale", "1"});
    const std::string window = find_window(g);
    ASSERT_FALSE(window.empty()) << g.err();
    const std::regex playing("porssipeli - 7,7 pv/s - .*");
    ASSERT_TRUE(std::regex_match(wait_for_title(window, playing), playing));
    type_keys(window, "p F12");
    const std::vector<uint8_t> paused = screenshot_of(dir, 1);
    ASSERT_FALSE(paused.empty());
    // Each in pairs where a second press undoes the first: the guide, the picture's way,
    // fullscreen by both of its keys; and a screenshot. The pad's Guide has its own test.
    const char* const window_keys[] = {"F1 F1", "F10 F10", "F11 F11", "alt+Return alt+Return",
                                       "F12"};
    int shots = 1;
    for (const char* keys : window_keys) {
        SCOPED_TRACE(keys);
        type_keys(window, keys);
        if (std::string(keys) == "F12") ++shots;
        type_keys(window, "F12");
        EXPECT_EQ(screenshot_of(dir, ++shots), paused);
    }
    // The title tells the pause once the notices are over.
    const std::regex held("porssipeli - tauko");
    const std::string title = wait_for_title(window, held);
    EXPECT_TRUE(std::regex_match(title, held)) << title;
    type_keys(window, "x");
    EXPECT_TRUE(std::regex_match(wait_for_title(window, playing), playing));
    ASSERT_EQ(x11_window(g, "close"), 0);
    wait_for_end(g);
    expect_clean_end(g);
}

// The pixels of a PNG as 0xAARRGGBB, with its size.
Picture read_png_argb(const std::string& path) {
    const PngPixels png = read_png(path, PNG_FORMAT_ARGB);
    Picture p{static_cast<int>(png.width), static_cast<int>(png.height), {}};
    for (uint32_t y = 0; y < png.height; ++y)
        for (uint32_t x = 0; x < png.width; ++x) p.pixels.push_back(png.at(x, y));
    return p;
}

// The window's icon is the game's own, as the icon theme has it at that size.
TEST_F(Window, TheWindowHasTheGamesIcon) {
    const std::string dir = temp_dir("window-icon");
    Game g = start_game(dir, {"--seed", "17"});
    ASSERT_FALSE(find_window(g).empty()) << g.err();
    ASSERT_EQ(x11_window(g, "icon", dir + "/icon.txt"), 0);
    ASSERT_EQ(x11_window(g, "close"), 0);
    wait_for_end(g);
    expect_clean_end(g);
    std::istringstream icon(read_file(dir + "/icon.txt"));
    Picture shown;
    icon >> shown.width >> shown.height;
    for (std::string pixel; icon >> pixel;)
        shown.pixels.push_back(static_cast<uint32_t>(std::stoul(pixel, nullptr, 16)));
    const Picture theme = read_png_argb(PORSSIPELI_ICON_DIR "/hicolor/64x64/apps/porssipeli.png");
    ASSERT_EQ(theme.width, 64);
    EXPECT_EQ(shown.width, theme.width);
    EXPECT_EQ(shown.height, theme.height);
    EXPECT_EQ(shown.pixels, theme.pixels);
}

TEST_F(Window, ThePointerHidesWhileKeysAreUsed) {
    const std::string dir = temp_dir("window-pointer");
    Game g = start_game(dir, {"--seed", "16"});
    const std::string window = find_window(g);
    ASSERT_FALSE(window.empty()) << g.err();
    const std::string pointer = "'" X11_WINDOW_BINARY "' pointer";
    const auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); };
    ASSERT_EQ(std::system(("xdotool mousemove --window " + window + " 100 100").c_str()), 0);
    settle();
    EXPECT_EQ(command_output(pointer), "shown\n");
    type_keys(window, "space");
    settle();
    EXPECT_EQ(command_output(pointer), "hidden\n");
    ASSERT_EQ(std::system(("xdotool mousemove --window " + window + " 200 150").c_str()), 0);
    settle();
    EXPECT_EQ(command_output(pointer), "shown\n");
    type_keys(window, "space Escape");
    wait_for_end(g);
    expect_clean_end(g);
}

}  // namespace
