// The window's fill, on SDL's dummy video driver: where the largest whole-pixel picture fills
// less than 3/4 of the window's limiting side, the window's pixels are a game screen (a golden
// PNG) scaled up by whole pixels and then bilinearly to the largest 4:3 size the window holds, as
// a reference worked out here in floating point from the PNG's own colours shows, within one
// level a channel; elsewhere exact whole pixels. Rectangles drawn later land where the reference
// of the new screen says; F10 switches to exact whole pixels and back, on the surface's way and
// the renderer's.
#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "display/sdl/sdl_display.h"
#include "platform/keyboard.h"
#include "support/png_read.h"

namespace {

constexpr const char* kGolden = PORSSIPELI_GOLDEN_DIR "/questions.png";

// A 640x480 picture as 0xRRGGBB a pixel.
using Rgb = std::vector<uint32_t>;

Rgb rgb_of(const Screen& screen) {
    Rgb out(static_cast<size_t>(Screen::kWidth) * Screen::kHeight);
    for (size_t i = 0; i < out.size(); ++i) out[i] = kPalette[screen.pixels()[i] & 15];
    return out;
}

// What a w x h output shows in sharp fill, in two plain steps: the picture s times larger in
// whole pixels (s the largest whole scale that fits, at least 1), then sampled at each output
// pixel's centre by bilinear weights over that larger picture, its edges held. Outside the
// largest centred 4:3 rectangle, black.
Rgb sharp_fill_reference(const Rgb& picture, int w, int h) {
    const int s = std::max(1, std::min(w / 640, h / 480));
    const int big_w = 640 * s, big_h = 480 * s;
    Rgb big(static_cast<size_t>(big_w) * static_cast<size_t>(big_h));
    for (int y = 0; y < big_h; ++y)
        for (int x = 0; x < big_w; ++x)
            big[static_cast<size_t>(y) * big_w + x] =
                picture[static_cast<size_t>(y / s) * 640 + x / s];
    int pw = w, ph = w * 3 / 4;
    if (ph > h) {
        ph = h;
        pw = h * 4 / 3;
    }
    const int px = (w - pw) / 2, py = (h - ph) / 2;
    Rgb out(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    const auto channel = [&](int x, int y, int shift) {
        x = std::clamp(x, 0, big_w - 1);
        y = std::clamp(y, 0, big_h - 1);
        return static_cast<double>((big[static_cast<size_t>(y) * big_w + x] >> shift) & 0xFF);
    };
    for (int oy = 0; oy < ph; ++oy) {
        const double v = std::max(0.0, (oy + 0.5) * big_h / ph - 0.5);
        const int y0 = static_cast<int>(v);
        const double fy = v - y0;
        for (int ox = 0; ox < pw; ++ox) {
            const double u = std::max(0.0, (ox + 0.5) * big_w / pw - 0.5);
            const int x0 = static_cast<int>(u);
            const double fx = u - x0;
            uint32_t c = 0;
            for (const int shift : {16, 8, 0}) {
                const double top =
                    channel(x0, y0, shift) * (1 - fx) + channel(x0 + 1, y0, shift) * fx;
                const double bottom =
                    channel(x0, y0 + 1, shift) * (1 - fx) + channel(x0 + 1, y0 + 1, shift) * fx;
                c |= static_cast<uint32_t>(std::lround(top * (1 - fy) + bottom * fy)) << shift;
            }
            out[static_cast<size_t>(py + oy) * w + px + ox] = c;
        }
    }
    return out;
}

// What a w x h output shows in whole pixels: the largest whole scale, centred on black.
Rgb whole_pixels_reference(const Rgb& picture, int w, int h) {
    const int s = std::max(1, std::min(w / 640, h / 480));
    const int px = (w - 640 * s) / 2, py = (h - 480 * s) / 2;
    Rgb out(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (int y = 0; y < 480 * s; ++y)
        for (int x = 0; x < 640 * s; ++x)
            out[static_cast<size_t>(py + y) * w + px + x] =
                picture[static_cast<size_t>(y / s) * 640 + x / s];
    return out;
}

// What a w x h output shows in fill, by the rule worked out here again: whole pixels when the
// whole-pixel picture's side is at least 3/4 of the side the 4:3 picture meets first, else sharp
// fill; with the levels a channel may be off (the smooth step's rounding).
struct Reference {
    Rgb pixels;
    int levels;
};
Reference fill_reference(const Rgb& picture, int w, int h) {
    const int s = std::min(w / 640, h / 480);
    const bool width_limits = w * 3 <= h * 4;
    const bool whole = s >= 1 && (width_limits ? 4 * 640 * s >= 3 * w : 4 * 480 * s >= 3 * h);
    if (whole) return {whole_pixels_reference(picture, w, h), 0};
    return {sharp_fill_reference(picture, w, h), 1};
}

enum class Way { surface, renderer };

class SharpFill : public testing::TestWithParam<Way> {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (GetParam() == Way::renderer) {
            setenv("PORSSIPELI_PRESENT", "renderer", 1);
            setenv("SDL_RENDER_DRIVER", "software", 1);
        }
        const std::vector<uint8_t> indexes = read_png_indexes(kGolden, kPalette);
        ASSERT_EQ(indexes.size(), 640u * 480u) << kGolden;
        for (int y = 0; y < Screen::kHeight; ++y)
            for (int x = 0; x < Screen::kWidth; ++x)
                screen_.put(x, y, indexes[static_cast<size_t>(y) * 640 + x]);
        // The reference starts from the PNG's own colours, not from the screen's.
        const PngPixels png = read_png(kGolden, PNG_FORMAT_ARGB);
        golden_.resize(640u * 480u);
        for (uint32_t y = 0; y < 480; ++y)
            for (uint32_t x = 0; x < 640; ++x) golden_[y * 640 + x] = png.at(x, y) & 0xFFFFFF;
    }
    void TearDown() override {
        display_.reset();
        unsetenv("PORSSIPELI_PRESENT");
        unsetenv("SDL_RENDER_DRIVER");
    }

    void open(bool sharp_fill, int w, int h) {
        SdlDisplayOptions options;
        if (!sharp_fill) options.scale = 1;
        options.sharp_fill = sharp_fill;
        open_with(options, w, h);
    }
    void open_with(const SdlDisplayOptions& options, int w, int h) {
        std::string error;
        display_ = SdlDisplay::open(options, error);
        ASSERT_TRUE(display_) << error;
        window_ = SDL_GetWindowFromID(1);
        ASSERT_NE(window_, nullptr);
        SDL_SetWindowSize(window_, w, h);
        settle();
    }
    void settle() {
        for (int i = 0; i < 3; ++i) display_->wait_for_input(screen_, keys_);
    }
    void press(SDL_Keycode sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(window_);
        e.key.keysym.sym = sym;
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
        settle();
    }

    // The window's pixels as 0xRRGGBB, from its surface or its renderer.
    Rgb shown(int& w, int& h) {
        Rgb out;
        SDL_Surface* s = nullptr;
        if (GetParam() == Way::surface) {
            s = SDL_GetWindowSurface(window_);
        } else {
            SDL_Renderer* r = SDL_GetRenderer(window_);
            if (!r) return out;
            int rw = 0, rh = 0;
            SDL_GetRendererOutputSize(r, &rw, &rh);
            s = SDL_CreateRGBSurfaceWithFormat(0, rw, rh, 32, SDL_PIXELFORMAT_ARGB8888);
            if (s && SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels,
                                          s->pitch) != 0) {
                SDL_FreeSurface(s);
                return out;
            }
        }
        if (!s || s->format->BytesPerPixel != 4) return out;
        w = s->w;
        h = s->h;
        out.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                uint8_t r = 0, g = 0, b = 0;
                SDL_GetRGB(static_cast<const uint32_t*>(
                               s->pixels)[static_cast<size_t>(y) * (s->pitch / 4) + x],
                           s->format, &r, &g, &b);
                out[static_cast<size_t>(y) * w + x] = uint32_t{r} << 16 | uint32_t{g} << 8 | b;
            }
        }
        if (GetParam() == Way::renderer) SDL_FreeSurface(s);
        return out;
    }

    // The window's pixels against the reference: each channel within `levels`; the first misses
    // told.
    void expect_shows(const Rgb& want, int w, int h, int levels) {
        int got_w = 0, got_h = 0;
        const Rgb got = shown(got_w, got_h);
        ASSERT_EQ(got_w, w);
        ASSERT_EQ(got_h, h);
        int misses = 0;
        for (size_t i = 0; i < got.size(); ++i) {
            for (const int shift : {16, 8, 0}) {
                const int a = static_cast<int>((got[i] >> shift) & 0xFF);
                const int b = static_cast<int>((want[i] >> shift) & 0xFF);
                if (std::abs(a - b) > levels && misses++ < 5)
                    ADD_FAILURE() << "at " << i % static_cast<size_t>(w) << ","
                                  << i / static_cast<size_t>(w) << ": " << std::hex << got[i]
                                  << " for " << want[i];
            }
        }
        EXPECT_EQ(misses, 0);
    }

    Screen screen_;
    KeyQueue keys_;
    Rgb golden_;
    std::unique_ptr<SdlDisplay> display_;
    SDL_Window* window_ = nullptr;
};

// Sizes of whole scale 1 and 2, of the picture's shape and wider or taller than it: sharp fill
// at the first three (640 of 1024, 480 of 700, 960 of 1400 are under 3/4), whole pixels at the
// others (640 of 700, 960 of 1000), and at 853x640 just so (480 is 3/4 of 640).
struct Size {
    int w, h;
};
constexpr Size kSizes[] = {{1024, 768}, {1000, 700},  {1900, 1400},
                           {700, 1000}, {1500, 1000}, {853, 640}};

TEST_P(SharpFill, TheWindowShowsTheScreenScaledByWholePixelsThenSmoothly) {
    open(true, kSizes[0].w, kSizes[0].h);
    for (const Size& size : kSizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        SDL_SetWindowSize(window_, size.w, size.h);
        settle();
        const Reference want = fill_reference(golden_, size.w, size.h);
        expect_shows(want.pixels, size.w, size.h, want.levels);
    }
    // The rule's two ways both met among the sizes.
    EXPECT_EQ(fill_reference(golden_, 1000, 700).levels, 1);
    EXPECT_EQ(fill_reference(golden_, 853, 640).levels, 0);
}

// Only the changed rectangles' footprint is painted anew: the picture is still the new screen's.
TEST_P(SharpFill, WhatIsDrawnLaterShowsAsTheNewScreensReference) {
    open(true, 1000, 700);
    screen_.fill_rect(100, 100, 102, 300, 14);  // a narrow bar: its blend reaches past it
    screen_.fill_rect(639, 0, 639, 479, 12);    // the last column, held at the edge
    screen_.put(0, 479, 15);
    settle();
    expect_shows(sharp_fill_reference(rgb_of(screen_), 1000, 700), 1000, 700, 1);
}

TEST_P(SharpFill, F10SwitchesToExactWholePixelsAndBack) {
    open(false, 1900, 1400);
    expect_shows(whole_pixels_reference(golden_, 1900, 1400), 1900, 1400, 0);
    press(SDLK_F10);
    expect_shows(sharp_fill_reference(golden_, 1900, 1400), 1900, 1400, 1);
    screen_.fill_rect(300, 200, 340, 210, 9);  // drawn in sharp fill, shown in both
    settle();
    press(SDLK_F10);
    expect_shows(whole_pixels_reference(rgb_of(screen_), 1900, 1400), 1900, 1400, 0);
    press(SDLK_F10);
    expect_shows(sharp_fill_reference(rgb_of(screen_), 1900, 1400), 1900, 1400, 1);
    // A window key: the game never sees it.
    EXPECT_TRUE(keys_.empty());
}

// Without a scale asked for, the picture fills the window by the rule: a window a little smaller
// than twice the screen keeps a large picture. F10 then shows whole pixels alone and back, and
// the title tells which way each time.
TEST_P(SharpFill, TheFillRuleIsTheDefaultAndF10TellsItsWayInTheTitle) {
    SdlDisplayOptions options;
    options.fill_rule_words = "way: fill";
    options.whole_pixels_words = "way: whole";
    open_with(options, 1200, 900);
    expect_shows(fill_reference(golden_, 1200, 900).pixels, 1200, 900, 1);
    const std::string untold = SDL_GetWindowTitle(window_);
    EXPECT_EQ(untold.find("way: "), std::string::npos) << untold;
    press(SDLK_F10);
    expect_shows(whole_pixels_reference(golden_, 1200, 900), 1200, 900, 0);
    EXPECT_NE(std::string(SDL_GetWindowTitle(window_)).find("way: whole"), std::string::npos)
        << SDL_GetWindowTitle(window_);
    press(SDLK_F10);
    expect_shows(fill_reference(golden_, 1200, 900).pixels, 1200, 900, 1);
    EXPECT_NE(std::string(SDL_GetWindowTitle(window_)).find("way: fill"), std::string::npos)
        << SDL_GetWindowTitle(window_);
    EXPECT_TRUE(keys_.empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, SharpFill, testing::Values(Way::surface, Way::renderer),
                         [](const testing::TestParamInfo<Way>& info) {
                             return info.param == Way::surface ? "Surface" : "Renderer";
                         });

}  // namespace
