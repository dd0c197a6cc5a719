#include "display/sdl/sdl_display.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "display/scaling.h"
#include "display/sdl/x11_connection.h"
#include "platform/runner.h"
#include "platform/screen.h"

namespace {

constexpr uint64_t kMillisecond = 1'000'000;
constexpr uint64_t kSecond = 1'000'000'000;
// How long a wait for a key sleeps at most before the run looks at signals again.
constexpr int kWaitMs = 100;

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
    offer_pending_ = offer_sign_ != nullptr;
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

void SdlDisplay::print_stats() {
    const uint64_t now = clock_.now_ns();
    const auto seconds = [](uint64_t ns) { return static_cast<double>(ns) / 1e9; };
    const auto count = [](uint64_t n) { return static_cast<unsigned long long>(n); };
    char line[256];
    std::snprintf(line, sizeof line,
                  "stats: way %s, %llu passes in %.3f s of play, %llu presents in %.3f s, refresh "
                  "%llu ns, first present at %llu ns",
                  use_surface_ ? "surface" : "renderer", count(passes_),
                  passes_ > 0 ? seconds(now - first_pass_ns_) : 0.0, count(schedule_.presents()),
                  seconds(now - opened_ns_), count(schedule_.refresh_ns()),
                  count(first_present_ns_));
    tell_line(tell_, line);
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

void SdlDisplay::on_pass(Screen& screen, KeyQueue& keys) {
    if (passes_++ == 0 && stats_) first_pass_ns_ = clock_.now_ns();
    if (!pacer_.pass()) return;
    pump(screen, keys);
    if (holds_.held()) hold_while_paused(screen, keys);
    refresh_title();
    present_if_due(screen);
}

void SdlDisplay::go_on_with_offer(const WindowTitleSource* title) {
    title_source_ = title;
    title_[0] = '\0';  // set anew from the new source
    offer_taken_ = false;
    offer_pending_ = false;
    list_pending_ = false;
    replaying_unseen_ = true;
    holds_.release();
}

void SdlDisplay::look_at_connection() const {
    // The clock read at every 256th call: a replay asks once a pass.
    if (++looks_ % 256 != 0) return;
    const uint64_t now = SDL_GetTicks64();
    if (now - looked_ms_ < 100) return;
    looked_ms_ = now;
    check_x11_connection(window_);
}

void SdlDisplay::begin_live(Screen&) {
    hidden_ = false;
    replaying_unseen_ = false;
    // SDL waits for the window to be mapped: a display lost by now is not asked to map it.
    check_x11_connection(window_);
    if (connection_lost_) return;
    {
        const X11ServerWait wait;
        SDL_ShowWindow(window_);
    }
    // Keys pressed while the replay ran go nowhere.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
    SDL_FlushEvent(SDL_CONTROLLERBUTTONDOWN);
    // Back held, under the pause sign: the player finds the day before it runs on.
    holds_.take(HoldInput::live);
    full_upload_ = true;
    schedule_.need_whole();
    pacer_.reset();
}

void SdlDisplay::retell(const Words& words) {
    words_ = words;
    // The signs' screens were drawn again: the overlay is composed anew.
    overlay_ = nullptr;
    full_upload_ = true;
    schedule_.need_whole();
}

void SdlDisplay::wait_for_input(Screen& screen, KeyQueue& keys) {
    if (offer_pending_) {
        // The title screen stands, waiting for its first key: the offer goes over it.
        offer_pending_ = false;
        holds_.take(HoldInput::offer);
    }
    if (std::exchange(list_pending_, false)) {
        const Hold was = holds_.hold();
        holds_.take(HoldInput::key_list);
        list_step(was, HoldEffect::none);
    }
    wait_for_events(screen, keys);
    // Time spent waiting for a key is no debt of the tick loop.
    pacer_.reset();
}

void SdlDisplay::wait_for_events(Screen& screen, KeyQueue& keys) {
    present_if_due(screen);
    int timeout_ms = kWaitMs;
    if (schedule_.pending(screen) && visible()) {
        // Wake up in time for the present that the refresh period held back.
        timeout_ms = static_cast<int>(schedule_.wait_ns(clock_.now_ns()) / kMillisecond) + 1;
    }
    // Awake for a held d-pad button's next repeat.
    timeout_ms = static_cast<int>(
        pad_repeat_.wait_ms(clock_.now_ns() / kMillisecond, static_cast<uint64_t>(timeout_ms)));
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeout_ms)) handle(event, screen, keys);
    pump(screen, keys);
    refresh_title();
    present_if_due(screen);
}

void SdlDisplay::pump(Screen& screen, KeyQueue& keys) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event, screen, keys);
    repeat_pad(keys);
}

void SdlDisplay::hold_while_paused(Screen& screen, KeyQueue& keys) {
    held_now();
    // F9 ends the hold too: the run goes on in the other language, held again where it arrives.
    while (holds_.held() && !closed() && !quit_signal_received() && !language_asked_)
        wait_for_events(screen, keys);
    holds_.release();
    pacer_.reset();
}

bool SdlDisplay::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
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

void SdlDisplay::show_pointer(bool shown) {
    if (shown == pointer_shown_) return;
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
    pointer_shown_ = shown;
}

void SdlDisplay::refresh_title() {
    const uint64_t now = clock_.now_ns();
    if (screenshots_.take_news(news_))
        show_notice(news_.saved ? words_.screenshot_saved : words_.screenshot_failed,
                    news_.saved ? news_.path : news_.reason);
    notice_up_ = notice_.shown(now);
    if (notice_up_ || (now - title_changed_ns_ < kSecond && title_[0])) return;
    char title[kWindowTitleSize] = "porssipeli";
    if (title_source_)
        title_source_->write_title(
            title, sizeof title,
            WindowFacts{holds_.paused(), pacer_.ticks_per_second(), utf8_title_});
    if (std::strcmp(title, title_) == 0) return;
    std::memcpy(title_, title, sizeof title_);
    SDL_SetWindowTitle(window_, title_);
    title_changed_ns_ = now;
}

void SdlDisplay::show_notice(const char* words, const char* detail) {
    notice_.show(words, detail, utf8_title_, clock_.now_ns());
    SDL_SetWindowTitle(window_, notice_.title());
    title_[0] = '\0';    // the game's title is set again after it
    overlay_ = nullptr;  // and the line laid anew in fullscreen
    notice_up_ = true;
}

void SdlDisplay::toggle_fullscreen() {
    if (!fullscreen()) {
        SDL_GetWindowSize(window_, &windowed_w_, &windowed_h_);
        SDL_GetWindowPosition(window_, &windowed_x_, &windowed_y_);
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        // Some window managers keep the desktop's size after fullscreen: put the old one back.
        SDL_SetWindowSize(window_, windowed_w_, windowed_h_);
        SDL_SetWindowPosition(window_, windowed_x_, windowed_y_);
    }
    schedule_.need_whole();
    keep_way();
}

void SdlDisplay::keep_way() {
    if (!keeper_) return;
    WindowWay way{.fill = sharp_fill_, .fullscreen = fullscreen(), .w = 0, .h = 0};
    if (way.fullscreen) {
        way.w = windowed_w_;
        way.h = windowed_h_;
    } else {
        SDL_GetWindowSize(window_, &way.w, &way.h);
    }
    keeper_->keep(way);
}
