// Opening the window: SDL's video on a real display, the window's size and place, its way of
// presenting (the window's surface or the renderer), its icon and the display's refresh period.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "display/scaling.h"
#include "display/sdl/sdl_display.h"
#include "display/sdl/x11_connection.h"
#include "platform/runner.h"
#include "platform/screen.h"

namespace {

// Starts SDL's video on a real display. Unless SDL_VIDEODRIVER names a driver, the drivers
// that only pretend (offscreen, dummy) are left out, or a machine without a display would run an
// invisible game; so is Wayland when no compositor was named, which could only complain.
bool init_video(std::string& why) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (!asked || !*asked) {
        std::string drivers;
        for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
            const std::string name = SDL_GetVideoDriver(i);
            if (name == "offscreen" || name == "dummy") continue;
            if (name == "wayland" && !SDL_getenv("WAYLAND_DISPLAY") &&
                !SDL_getenv("WAYLAND_SOCKET"))
                continue;
            drivers += (drivers.empty() ? "" : ",") + name;
        }
        if (drivers.empty()) {
            why = "no video driver";
            return false;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        why = SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<SdlDisplay> SdlDisplay::open(const SdlDisplayOptions& options, std::string& error) {
    // The program handles its own signals; the picture is scaled with whole pixels.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // The window surface in the system's own memory (on X11 shared with the server), not a
    // renderer's texture behind it: handing over a few small rectangles then costs next to
    // nothing, where a renderer copies the whole picture every time.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
#ifdef SDL_HINT_WINDOWS_DPI_AWARENESS
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
#endif
    tell_x11_lines_by(options.tell);
    end_run_at_lost_x11_by(options.end_run);
    keep_x11_errors_harmless_from_the_start();
    std::string why;
    if (!init_video(why)) {
        error =
            "no display to open a window on (" + why + "); run with --headless to play without one";
        SDL_Quit();
        return nullptr;
    }
    std::unique_ptr<SdlDisplay> d(new SdlDisplay());
    // Pads are a bonus: without them the game plays on.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    d->stats_ = SDL_getenv("PORSSIPELI_STATS") != nullptr;
    d->opened_ns_ = d->clock_.now_ns();
    d->take_options(options);
    d->choose_window_size(options);
    if (!d->create_window(options)) {
        // There is a display, so --headless is no cure: say what failed.
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;  // the destructor closes what was opened
    }
    // Only now: making the renderer or the surface may make the system's window anew, without
    // the hints.
    SDL_SetWindowMinimumSize(d->window_, Screen::kWidth, Screen::kHeight);
    if (options.icon) d->set_icon(*options.icon, options.icon_size);
    if (options.fullscreen) d->show_pointer(false);
    watch_x11_connection(d->window_, &d->connection_lost_);
    watch_x11_window(d->window_, &d->window_gone_);
    d->read_refresh_period();
    SDL_StartTextInput();
    return d;
}

void SdlDisplay::take_options(const SdlDisplayOptions& options) {
    title_source_ = options.title;
    pause_sign_ = options.pause_sign;
    guide_ = options.guide;
    hint_ = options.fullscreen_hint;
    end_question_ = options.end_question;
    offer_sign_ = options.offer_sign;
    told_sign_ = options.told_sign;
    offer_pending_ = offer_sign_ != nullptr || told_sign_ != nullptr;
    list_ = options.game_list;
    list_pending_ = list_ && options.list_at_start;
    holds_ = Holds(Holds::Offers{.guide = guide_ != nullptr,
                                 .end_question = end_question_ != nullptr,
                                 .list = list_ != nullptr});
    words_ = options.words;
    tell_ = options.tell;
    screenshots_.set_tell(tell_);
    // A scale asked for, or whole pixels kept from an earlier run, is whole pixels; otherwise the
    // picture fills the window by the rule.
    sharp_fill_ = options.sharp_fill || (!options.scale && !options.whole_pixels);
    keeper_ = options.keeper;
    // X11 takes a title in the program's locale, which is C (see console_read_locale).
    const char* driver = SDL_GetCurrentVideoDriver();
    utf8_title_ = driver && std::strcmp(driver, "x11") != 0;
}

void SdlDisplay::choose_window_size(const SdlDisplayOptions& options) {
    // The usable desktop area (without panels): a window larger than it would only show a corner
    // of an enormous picture, or hide its title bar.
    SDL_Rect usable{};
    const bool known = SDL_GetDisplayUsableBounds(0, &usable) == 0;
    if (!options.scale && options.window_w > 0 && options.window_h > 0) {
        // As the player left it, within the desktop beside the frame, and never below the picture.
        windowed_w_ = options.window_w;
        windowed_h_ = options.window_h;
        if (known) {
            windowed_w_ = std::min(windowed_w_, usable.w - kFrameWidth);
            windowed_h_ = std::min(windowed_h_, usable.h - kFrameHeight);
        }
        windowed_w_ = std::max(windowed_w_, Screen::kWidth);
        windowed_h_ = std::max(windowed_h_, Screen::kHeight);
        return;
    }
    if (options.sharp_fill && known) {
        sharp_fill_window_size(usable.w, usable.h, windowed_w_, windowed_h_);
        return;
    }
    int scale = 1;
    if (options.scale) {
        scale = *options.scale;
        const int fitting = known ? scale_within(scale, usable.w, usable.h) : scale;
        if (fitting != scale) {
            char line[128];
            std::snprintf(line, sizeof line,
                          "--scale %d does not fit the display (%dx%d); using %d", scale, usable.w,
                          usable.h, fitting);
            tell_line(tell_, line);
        }
        scale = fitting;
    } else if (known) {
        scale = default_window_scale(usable.w, usable.h);
    }
    windowed_w_ = Screen::kWidth * scale;
    windowed_h_ = Screen::kHeight * scale;
}

bool SdlDisplay::create_window(const SdlDisplayOptions& options) {
    uint32_t flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    hidden_ = options.hidden;
    window_ = SDL_CreateWindow(title_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowed_w_,
                               windowed_h_, flags);
    if (!window_) return false;
    // Started on the whole desktop, the window is centred when it leaves fullscreen.
    windowed_x_ = windowed_y_ = static_cast<int>(SDL_WINDOWPOS_CENTERED);
    if (!options.fullscreen) SDL_GetWindowPosition(window_, &windowed_x_, &windowed_y_);
    const char* way = SDL_getenv("PORSSIPELI_PRESENT");
    const bool renderer_asked = way && std::strcmp(way, "renderer") == 0;
    if (!renderer_asked && surface_fits()) {
        const SDL_Surface* s = SDL_GetWindowSurface(window_);
        use_surface_ = s && s->format->BytesPerPixel == 4;
    }
    return use_surface_ || open_renderer();
}

SdlDisplay::~SdlDisplay() {
    if (stats_) print_stats();
    if (window_ && !connection_lost_ && !window_gone_) keep_way();
    // With the X server gone, closing SDL's connections would make Xlib end the process; with the
    // window destroyed by another program, SDL would wait for it to unmap: both are left to the
    // end of the process.
    if (!connection_lost_) check_x11_window(window_);
    forget_x11_window();
    if (connection_lost_ || window_gone_) return;
    keep_x11_errors_harmless();
    // SDL waits for the window to unmap as it destroys it.
    const X11ServerWait wait;
    for (SDL_GameController* pad : pads_)
        if (pad) SDL_GameControllerClose(pad);
    if (texture_) SDL_DestroyTexture(texture_);
    sharp_.release();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

void SdlDisplay::read_refresh_period() {
    SDL_DisplayMode mode{};
    const int index = SDL_GetWindowDisplayIndex(window_);
    if (index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate > 0)
        schedule_.set_refresh_ns(1'000'000'000 / static_cast<uint64_t>(mode.refresh_rate));
    // The loop looks at its clock, its events and the screen about once a refresh: more often
    // would only wake it for nothing to show. A pass more than a refresh's worth leaves the
    // sleeps' jitter room, so that every batch finds its present due.
    const uint64_t per_refresh =
        uint64_t{pacer_.ticks_per_second()} * schedule_.refresh_ns() / 1'000'000'000;
    pacer_.set_batch_passes(static_cast<uint32_t>(per_refresh + 2));
}

void SdlDisplay::set_icon(const Screen& icon, int size) {
    size = std::clamp(size, 1, Screen::kHeight);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;  // the system's own icon then
    for (int y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < size; ++x) {
            const uint8_t index = icon.pixels()[y * Screen::kWidth + x] & 15;
            row[x] = index == 0 ? 0 : 0xFF000000u | kPalette[index];
        }
    }
    SDL_SetWindowIcon(window_, s);
    SDL_FreeSurface(s);
}
