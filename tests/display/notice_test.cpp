// The window's notice of a screenshot: its title names the file (in plain ASCII where the window
// system takes no UTF-8), in fullscreen a line at the foot of the picture does, a detail too long
// for the line showing its end; on SDL's dummy driver, F12 brings it for a few seconds.
#include "display/notice.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "display/overlay.h"
#include "display/scaling.h"
#include "display/sdl/sdl_display.h"
#include "platform/keyboard.h"

namespace {

namespace fs = std::filesystem;

TEST(Notice, TheTitleNamesTheDetailInTheWindowSystemsCharacters) {
    const struct {
        bool utf8;
        const char* title;
    } cases[] = {
        {true, "porssipeli \xE2\x80\x93 Kuvakaappaus tallennettu: /home/\xC3\xA4/p-001.png"},
        {false, "porssipeli - Kuvakaappaus tallennettu: /home/?/p-001.png"},
    };
    for (const auto& c : cases) {
        Notice notice;
        notice.show("Kuvakaappaus tallennettu: ", "/home/\xC3\xA4/p-001.png", c.utf8, 1000);
        EXPECT_STREQ(notice.title(), c.title);
        EXPECT_TRUE(notice.shown(1000 + Notice::kShownNs - 1));
        EXPECT_FALSE(notice.shown(1000 + Notice::kShownNs));
    }
}

// The columns of the line that hold colour c.
int columns_with(const Screen& s, uint8_t c, int from_x) {
    int n = 0;
    for (int x = from_x; x < Screen::kWidth; ++x)
        for (int y = Notice::kTop; y < Screen::kHeight; ++y)
            if (s.get(x, y) == c) {
                ++n;
                break;
            }
    return n;
}

TEST(Notice, TheLineLiesAtTheFootAndALongDetailShowsItsEnd) {
    Notice notice;
    std::string long_path = "/";
    for (int i = 0; i < 40; ++i) long_path += "kansio/";
    notice.show("Screenshot saved: ", (long_path + "porssipeli-001.png").c_str(), true, 0);
    const Screen& line = notice.overlay();
    for (int y = 0; y < Screen::kHeight; ++y) {
        for (int x = 0; x < Screen::kWidth; ++x) {
            if (y < Notice::kTop)
                ASSERT_EQ(line.get(x, y), kSeeThrough) << x << "," << y;
            else
                ASSERT_NE(line.get(x, y), kSeeThrough) << x << "," << y;
        }
    }
    // The words in yellow, the detail in white, ending short of the right edge.
    EXPECT_GT(columns_with(line, 14, 0), 20);
    EXPECT_GT(columns_with(line, 15, 0), 300);
    EXPECT_EQ(columns_with(line, 15, Screen::kWidth - 5), 0);
    // Its end is the file's name: the same as the line of the name alone, placed at the right.
    Notice name_only;
    name_only.show("", "porssipeli-001.png", true, 0);
    int name_width = 0;
    for (int x = Screen::kWidth - 1; x >= 0; --x)
        if (columns_with(name_only.overlay(), 15, x) > 0) name_width = x + 1;
    int end = Screen::kWidth;
    while (end > 0 && columns_with(line, 15, end - 1) == 0) --end;
    const int start = end - name_width + 6;  // the name alone starts at the margin
    for (int x = 6; x < name_width; ++x)
        for (int y = Notice::kTop; y < Screen::kHeight; ++y)
            ASSERT_EQ(name_only.overlay().get(x, y) == 15, line.get(start + x - 6, y) == 15)
                << x << "," << y;
}

// F12 in the window: the title names the file for a few seconds, and in fullscreen the line lies
// over the foot of the picture, undimmed.
TEST(Notice, F12InTheWindowNamesTheFileInTheTitleAndInFullscreenOverThePicture) {
    const fs::path home = fs::path(testing::TempDir()) / "notice_test_home";
    fs::remove_all(home);
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "fullscreen" : "window");
        SdlDisplayOptions options;
        options.scale = 1;
        options.fullscreen = full;
        options.words.screenshot_saved = "Saved: ";
        std::string error;
        std::unique_ptr<SdlDisplay> display = SdlDisplay::open(options, error);
        ASSERT_TRUE(display) << error;
        SDL_Window* window = SDL_GetWindowFromID(1);
        Screen screen;
        screen.clear(2);
        KeyQueue keys;
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(window);
        e.key.keysym.sym = SDLK_F12;
        testing::internal::CaptureStderr();
        SDL_PushEvent(&e);
        const std::string file = (home / "Pictures" / "porssipeli").string() + "/porssipeli-00" +
                                 (full ? "2" : "1") + ".png";
        const std::string title = std::string("porssipeli \xE2\x80\x93 Saved: ") + file;
        for (int i = 0; i < 50 && SDL_GetWindowTitle(window) != title; ++i)
            display->wait_for_input(screen, keys);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(SDL_GetWindowTitle(window), title);
        EXPECT_TRUE(fs::exists(file));
        EXPECT_TRUE(keys.empty());
        for (int i = 0; i < 3; ++i) display->wait_for_input(screen, keys);
        SDL_Surface* s = SDL_GetWindowSurface(window);
        ASSERT_TRUE(s && s->format->BytesPerPixel == 4);
        const PictureRect p = fit_picture(s->w, s->h);
        const auto at = [&](int x, int y) {
            const int ox = p.x + x * p.w / Screen::kWidth, oy = p.y + y * p.h / Screen::kHeight;
            uint8_t r = 0, g = 0, b = 0;
            SDL_GetRGB(static_cast<const uint32_t*>(
                           s->pixels)[static_cast<size_t>(oy) * (s->pitch / 4) + ox],
                       s->format, &r, &g, &b);
            return uint32_t{r} << 16 | uint32_t{g} << 8 | b;
        };
        // The band's blue at the foot in fullscreen; the picture undimmed above it either way.
        EXPECT_EQ(at(630, Screen::kHeight - 2), full ? kPalette[1] : kPalette[2]);
        EXPECT_EQ(at(5, 100), kPalette[2]);
        EXPECT_EQ(at(6, 100), kPalette[2]);
    }
    fs::remove_all(home);
}

}  // namespace
