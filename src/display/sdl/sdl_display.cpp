#include "display/sdl/sdl_display.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "display/overlay.h"
#include "display/scaling.h"
#include "display/sdl/x11_connection.h"
#include "platform/keyboard.h"
#include "platform/runner.h"
#include "platform/screen.h"

namespace {

constexpr uint64_t kMillisecond = 1'000'000;
constexpr uint64_t kSecond = 1'000'000'000;
// How long a wait for a key sleeps at most before the run looks at signals again.
constexpr int kWaitMs = 100;

// The keys that are not text: the extended set as its old scan codes, and the control keys.
// The number pad's keys count as the extended ones while Num Lock is off.
std::optional<Key> key_of(SDL_Keycode sym, uint16_t mod) {
    const bool num_lock = (mod & KMOD_NUM) != 0;
    switch (sym) {
        case SDLK_ESCAPE: return kKeyEsc;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return kKeyEnter;
        case SDLK_BACKSPACE: return kKeyBackspace;
        case SDLK_TAB: return kKeyTab;
        case SDLK_UP: return kKeyUp;
        case SDLK_DOWN: return kKeyDown;
        case SDLK_LEFT: return kKeyLeft;
        case SDLK_RIGHT: return kKeyRight;
        case SDLK_HOME: return kKeyHome;
        case SDLK_END: return kKeyEnd;
        case SDLK_PAGEUP: return kKeyPageUp;
        case SDLK_PAGEDOWN: return kKeyPageDown;
        case SDLK_INSERT: return kKeyInsert;
        case SDLK_DELETE: return kKeyDelete;
        default: break;
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F10) return function_key(1 + static_cast<int>(sym - SDLK_F1));
    if (!num_lock) {
        switch (sym) {
            case SDLK_KP_8: return kKeyUp;
            case SDLK_KP_2: return kKeyDown;
            case SDLK_KP_4: return kKeyLeft;
            case SDLK_KP_6: return kKeyRight;
            case SDLK_KP_7: return kKeyHome;
            case SDLK_KP_1: return kKeyEnd;
            case SDLK_KP_9: return kKeyPageUp;
            case SDLK_KP_3: return kKeyPageDown;
            case SDLK_KP_0: return kKeyInsert;
            case SDLK_KP_PERIOD: return kKeyDelete;
            default: break;
        }
    }
    return std::nullopt;
}

bool is_modifier(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
        case SDLK_LCTRL:
        case SDLK_RCTRL:
        case SDLK_LALT:
        case SDLK_RALT:
        case SDLK_LGUI:
        case SDLK_RGUI:
        case SDLK_MODE:
        case SDLK_CAPSLOCK:
        case SDLK_NUMLOCKCLEAR:
        case SDLK_SCROLLLOCK: return true;
        default: return false;
    }
}

// Typed text as keys: each character that code page 437 holds becomes its byte; others are
// dropped, as are control characters.
void push_text(const char* text, KeyQueue& keys) {
    const size_t size = std::strlen(text);
    for (size_t at = 0; at < size;)
        if (const std::optional<Key> key = typed_key(utf8_next(text, size, at))) keys.push(*key);
}

// The key a pad's button gives, as the keyboard's key would; Start, Back and Guide are the
// window's own.
std::optional<Key> pad_key(uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return kKeyUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return kKeyDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return kKeyLeft;       // sell
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return kKeyRight;     // buy
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return kKeyPlus;    // slower
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return kKeyMinus;  // faster
        case SDL_CONTROLLER_BUTTON_A: return kKeyK;                  // yes
        case SDL_CONTROLLER_BUTTON_B: return kKeyE;                  // no
        case SDL_CONTROLLER_BUTTON_Y: return kKeyQ;                  // closes the winner's box
        case SDL_CONTROLLER_BUTTON_START:
        case SDL_CONTROLLER_BUTTON_BACK:
        case SDL_CONTROLLER_BUTTON_GUIDE: return std::nullopt;
        default: return kKeySpace;  // any other button moves on from the title screens
    }
}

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

    // The usable desktop area (without panels): a window larger than it would only show a corner
    // of an enormous picture, or hide its title bar.
    SDL_Rect usable{};
    const bool known = SDL_GetDisplayUsableBounds(0, &usable) == 0;
    int scale = 1;
    d->sharp_fill_ = options.sharp_fill;
    if (options.sharp_fill && known) {
        sharp_fill_window_size(usable.w, usable.h, d->windowed_w_, d->windowed_h_);
    } else if (options.scale) {
        scale = *options.scale;
        const int fitting = known ? scale_within(scale, usable.w, usable.h) : scale;
        if (fitting != scale)
            std::fprintf(stderr,
                         "porssipeli: --scale %d does not fit the display (%dx%d); using %d\n",
                         scale, usable.w, usable.h, fitting);
        scale = fitting;
    } else if (known) {
        scale = default_window_scale(usable.w, usable.h);
    }
    if (!options.sharp_fill || !known) {
        d->windowed_w_ = Screen::kWidth * scale;
        d->windowed_h_ = Screen::kHeight * scale;
    }
    d->title_source_ = options.title;
    d->pause_sign_ = options.pause_sign;
    d->guide_ = options.guide;
    d->hint_ = options.fullscreen_hint;
    d->end_question_ = options.end_question;
    d->saved_words_ = options.screenshot_saved;
    d->failed_words_ = options.screenshot_failed;
    // X11 takes a title in the program's locale, which is C (see console_read_locale).
    const char* driver = SDL_GetCurrentVideoDriver();
    d->utf8_title_ = driver && std::strcmp(driver, "x11") != 0;
    uint32_t flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    d->window_ = SDL_CreateWindow(d->title_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  d->windowed_w_, d->windowed_h_, flags);
    bool ready = false;
    if (d->window_) {
        // Started on the whole desktop, the window is centred when it leaves fullscreen.
        d->windowed_x_ = d->windowed_y_ = static_cast<int>(SDL_WINDOWPOS_CENTERED);
        if (!options.fullscreen)
            SDL_GetWindowPosition(d->window_, &d->windowed_x_, &d->windowed_y_);
        const char* way = SDL_getenv("PORSSIPELI_PRESENT");
        const bool renderer_asked = way && std::strcmp(way, "renderer") == 0;
        if (!renderer_asked && d->surface_fits()) {
            const SDL_Surface* s = SDL_GetWindowSurface(d->window_);
            d->use_surface_ = s && s->format->BytesPerPixel == 4;
        }
        ready = d->use_surface_ || d->open_renderer();
    }
    if (!ready) {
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

bool SdlDisplay::open_renderer() {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return false;
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 Screen::kWidth, Screen::kHeight);
    if (!texture_) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        return false;
    }
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    rgb_.assign(static_cast<size_t>(Screen::kWidth) * Screen::kHeight, 0xFF000000u);
    full_upload_ = true;
    return true;
}

bool SdlDisplay::leave_surface() {
    if (!open_renderer()) return false;
    use_surface_ = false;
    schedule_.need_whole();
    return true;
}

SdlDisplay::~SdlDisplay() {
    if (stats_) print_stats();
    // With the X server gone, closing SDL's connections would make Xlib end the process; with the
    // window destroyed by another program, SDL would wait for it to unmap: both are left to the
    // end of the process.
    if (!connection_lost_) check_x11_window(window_);
    forget_x11_window();
    if (connection_lost_ || window_gone_) return;
    keep_x11_errors_harmless();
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
    std::fprintf(stderr,
                 "porssipeli: stats: way %s, %llu passes in %.3f s of play, %llu presents in "
                 "%.3f s, refresh %llu ns, first present at %llu ns\n",
                 use_surface_ ? "surface" : "renderer", count(passes_),
                 passes_ > 0 ? seconds(now - first_pass_ns_) : 0.0, count(schedule_.presents()),
                 seconds(now - opened_ns_), count(schedule_.refresh_ns()),
                 count(first_present_ns_));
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
    if (held()) hold_while_paused(screen, keys);
    refresh_title();
    present_if_due(screen);
}

void SdlDisplay::begin_live(Screen&) {
    SDL_ShowWindow(window_);
    // Back held, under the pause sign: the player finds the day before it runs on.
    paused_ = true;
    full_upload_ = true;
    schedule_.need_whole();
    pacer_.reset();
}

void SdlDisplay::wait_for_input(Screen& screen, KeyQueue& keys) {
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
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeout_ms)) handle(event, screen, keys);
    pump(screen, keys);
    refresh_title();
    present_if_due(screen);
}

void SdlDisplay::pump(Screen& screen, KeyQueue& keys) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event, screen, keys);
}

void SdlDisplay::hold_while_paused(Screen& screen, KeyQueue& keys) {
    while (held() && !closed() && !quit_signal_received()) wait_for_events(screen, keys);
    paused_ = guide_shown_ = asking_ = false;
    pacer_.reset();
}

void SdlDisplay::handle(const SDL_Event& event, Screen& screen, KeyQueue& keys) {
    switch (event.type) {
        case SDL_QUIT: closed_ = true; return;
        case SDL_SYSWMEVENT:
            // Destroyed by another program: the run ends as by a close.
            if (x11_window_destroyed(event)) window_gone_ = true;
            return;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE: closed_ = true; break;
                case SDL_WINDOWEVENT_DISPLAY_CHANGED: read_refresh_period(); [[fallthrough]];
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // On another display or at another size the surface may no longer be in
                    // the window's pixels.
                    if (use_surface_ && !surface_fits()) leave_surface();
                    [[fallthrough]];
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED: schedule_.need_whole(); break;
                default: break;  // focus, pointer, moves: the picture stands as it is
            }
            return;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            full_upload_ = true;
            schedule_.need_whole();
            return;
        case SDL_MOUSEMOTION:
            if (!fullscreen()) show_pointer(true);
            return;
        case SDL_CONTROLLERDEVICEADDED: pad_added(event.cdevice.which); return;
        case SDL_CONTROLLERDEVICEREMOVED: pad_removed(event.cdevice.which); return;
        case SDL_CONTROLLERBUTTONDOWN:
            hint_ = nullptr;
            pad_button(event.cbutton.button, keys);
            return;
        case SDL_KEYUP: swallow_text_ = false; return;
        case SDL_TEXTINPUT:
            if (swallow_text_) {
                swallow_text_ = false;
                return;
            }
            // Text alone ends a pause too; while the guide is shown it goes nowhere.
            if (paused_) {
                paused_ = false;
                return;
            }
            if (!guide_shown_) push_text(event.text.text, keys);
            return;
        case SDL_KEYDOWN: break;
        default: return;
    }

    const SDL_Keycode sym = event.key.keysym.sym;
    const uint16_t mod = event.key.keysym.mod;
    swallow_text_ = false;
    show_pointer(false);
    hint_ = nullptr;
    if (window_key(sym, mod, event.key.repeat != 0, event.key.timestamp, screen)) return;
    if (const std::optional<Key> key = key_of(sym, mod)) keys.push(*key);
}

bool SdlDisplay::window_key(SDL_Keycode sym, uint16_t mod, bool repeat, uint32_t at,
                            Screen& screen) {
    if (sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT))) {
        if (!repeat) toggle_fullscreen();
        return true;
    }
    if (sym == SDLK_F10) {
        if (!repeat) {
            sharp_fill_ = !sharp_fill_;
            full_upload_ = true;
            schedule_.need_whole();
        }
        return true;
    }
    if (sym == SDLK_F12) {
        // One screenshot a press, a key held down making one. A tap that follows the last one too
        // closely reaches us as a repeat (X11 drops the key-up between): a repeat that comes
        // sooner after a counted press than any key's own repeating begins is such a tap.
        if (!repeat || at - f12_counted_at_ < kTapWithinMs) {
            screenshots_.save(screen);
            f12_counted_at_ = at;
        }
        return true;
    }
    if (asking_) {
        // A key answers the pad's question with no.
        if (!is_modifier(sym)) asking_ = false;
        swallow_text_ = true;
        return true;
    }
    if (sym == SDLK_F1) {
        if (!repeat && guide_) {
            guide_shown_ = !guide_shown_;
            paused_ = false;
        }
        return true;
    }
    if (guide_shown_) {
        // Every other key goes nowhere while the guide is shown; Esc hides it.
        if (sym == SDLK_ESCAPE && !repeat) guide_shown_ = false;
        swallow_text_ = true;
        return true;
    }
    if (sym == SDLK_PAUSE) {
        if (!repeat) paused_ = true;
        return true;
    }
    if (paused_) {
        // The key that ends the pause, and the text it types, go nowhere.
        if (!is_modifier(sym)) {
            paused_ = false;
            swallow_text_ = true;
        }
        return true;
    }
    if (sym == SDLK_p) {
        if (!repeat) paused_ = true;
        swallow_text_ = true;
        return true;
    }
    return false;
}

void SdlDisplay::pad_added(int device) {
    for (SDL_GameController*& pad : pads_) {
        if (pad) continue;
        pad = SDL_GameControllerOpen(device);
        return;
    }
}

void SdlDisplay::pad_removed(int32_t instance) {
    for (SDL_GameController*& pad : pads_) {
        if (pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == instance) {
            SDL_GameControllerClose(pad);
            pad = nullptr;
        }
    }
}

void SdlDisplay::pad_button(uint8_t button, KeyQueue& keys) {
    if (button == SDL_CONTROLLER_BUTTON_GUIDE) {
        if (guide_) guide_shown_ = !guide_shown_;
        paused_ = asking_ = false;
        return;
    }
    if (guide_shown_) {
        if (button == SDL_CONTROLLER_BUTTON_B || button == SDL_CONTROLLER_BUTTON_BACK)
            guide_shown_ = false;
        return;
    }
    if (asking_) {
        if (button == SDL_CONTROLLER_BUTTON_A) keys.push(kKeyEsc);
        asking_ = false;
        return;
    }
    if (paused_) {
        // As with a key, the button that ends the pause does nothing else.
        paused_ = false;
        return;
    }
    if (button == SDL_CONTROLLER_BUTTON_START) {
        paused_ = true;
    } else if (button == SDL_CONTROLLER_BUTTON_BACK) {
        if (end_question_)
            asking_ = true;
        else
            keys.push(kKeyEsc);
    } else if (const std::optional<Key> key = pad_key(button)) {
        keys.push(*key);
    }
}

const Screen* SdlDisplay::wanted_overlay() const {
    if (guide_shown_) return guide_;
    if (asking_) return end_question_;
    if (paused_) return pause_sign_;
    if (run_sign_) return run_sign_;
    if (!fullscreen()) return nullptr;
    if (notice_up_) return &notice_.overlay();
    return hint_;
}

const Screen& SdlDisplay::shown_screen(Screen& screen, DirtyRects& changed, bool whole) {
    if (!overlay_) return screen;
    const DirtyRect all{0, 0, Screen::kWidth - 1, Screen::kHeight - 1};
    const bool dim = overlay_ != hint_ && overlay_ != &notice_.overlay();
    if (whole) {
        lay_over(screen, *overlay_, dim, all, composed_);
    } else {
        for (const DirtyRect& r : changed) lay_over(screen, *overlay_, dim, r, composed_);
    }
    changed = composed_.take_dirty();
    return composed_;
}

bool SdlDisplay::visible() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

bool SdlDisplay::surface_fits() const {
#if SDL_VERSION_ATLEAST(2, 26, 0)
    int w = 0, h = 0, pixels_w = 0, pixels_h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GetWindowSizeInPixels(window_, &pixels_w, &pixels_h);
    return w == pixels_w && h == pixels_h;
#else
    return true;
#endif
}

void SdlDisplay::present_if_due(Screen& screen) {
    if (const Screen* wanted = wanted_overlay(); wanted != overlay_) {
        // Laid over or taken away: the whole picture anew.
        overlay_ = wanted;
        full_upload_ = true;
        schedule_.need_whole();
    }
    const uint64_t now = clock_.now_ns();
    if (!schedule_.due(screen, now) || !visible()) return;
    present(screen);
    if (schedule_.presents() == 0) first_present_ns_ = clock_.now_ns();
    schedule_.presented(now);
}

void SdlDisplay::present(Screen& screen) {
    DirtyRects changed = screen.take_dirty();
    const bool whole = schedule_.whole();
    const Screen& shown = shown_screen(screen, changed, whole);
    if (use_surface_) {
        if (present_to_surface(shown, changed, whole)) return;
        // No surface to be had any more: the renderer shows the picture, if it can.
        if (!leave_surface()) return;
    }
    if (sharp_fill_) {
        sharp_.present(renderer_, shown, changed, whole);
        return;
    }
    present_by_renderer(shown, changed);
}

bool SdlDisplay::present_to_surface(const Screen& screen, const DirtyRects& changed, bool whole) {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!s || s->format->BytesPerPixel != 4) return false;
    if (s->w != surface_w_ || s->h != surface_h_ || s->format->format != surface_format_) {
        // A new surface (the window was resized): its colours, and all of the picture.
        for (size_t i = 0; i < kPalette.size(); ++i) {
            const uint32_t c = kPalette[i];
            surface_colours_[i] = SDL_MapRGB(s->format, static_cast<uint8_t>(c >> 16),
                                             static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c));
        }
        surface_w_ = s->w;
        surface_h_ = s->h;
        surface_format_ = s->format->format;
        whole = true;
    }
    if (sharp_fill_ && sharp_.fit(s->w, s->h)) whole = true;
    const PictureRect picture = fit_picture(s->w, s->h);
    const auto paint = [&](const DirtyRect& r) {
        return sharp_fill_
                   ? sharp_.paint(screen, r, surface_colours_, s->pixels, s->pitch)
                   : paint_scaled(screen, r, picture, surface_colours_, s->pixels, s->pitch);
    };
    if (whole) SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    SDL_Rect rects[DirtyRects::kCapacity];
    int count = 0;
    if (whole) {
        paint(DirtyRect{0, 0, Screen::kWidth - 1, Screen::kHeight - 1});
    } else {
        for (const DirtyRect& r : changed) {
            const PictureRect a = paint(r);
            if (!a.empty()) rects[count++] = SDL_Rect{a.x, a.y, a.w, a.h};
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    const int updated = whole       ? SDL_UpdateWindowSurface(window_)
                        : count > 0 ? SDL_UpdateWindowSurfaceRects(window_, rects, count)
                                    : 0;
    // The surface went stale under the painting (a resize on its way): all again next time.
    if (updated != 0) surface_w_ = surface_h_ = 0;
    return true;
}

void SdlDisplay::present_by_renderer(const Screen& screen, const DirtyRects& changed) {
    // The texture keeps its picture: only what changed is uploaded, and all of it is drawn.
    const auto upload = [&](const DirtyRect& d) {
        const uint8_t* pixels = screen.pixels();
        for (int y = d.top; y <= d.bottom; ++y) {
            const size_t row = static_cast<size_t>(y) * Screen::kWidth;
            for (int x = d.left; x <= d.right; ++x)
                rgb_[row + static_cast<size_t>(x)] =
                    0xFF000000u | kPalette[pixels[row + static_cast<size_t>(x)] & 15];
        }
        const SDL_Rect rect{d.left, d.top, d.right - d.left + 1, d.bottom - d.top + 1};
        SDL_UpdateTexture(
            texture_, &rect,
            &rgb_[static_cast<size_t>(d.top) * Screen::kWidth + static_cast<size_t>(d.left)],
            Screen::kWidth * static_cast<int>(sizeof(uint32_t)));
    };
    if (full_upload_) {
        upload(DirtyRect{0, 0, Screen::kWidth - 1, Screen::kHeight - 1});
        full_upload_ = false;
    } else {
        for (const DirtyRect& d : changed) upload(d);
    }
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    const PictureRect r = fit_picture(out_w, out_h);
    const SDL_Rect target{r.x, r.y, r.w, r.h};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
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
    if (screenshots_.take_news(news_)) {
        notice_.show(news_.saved ? saved_words_ : failed_words_,
                     news_.saved ? news_.path : news_.reason, utf8_title_, now);
        SDL_SetWindowTitle(window_, notice_.title());
        title_[0] = '\0';    // the game's title is set again after it
        overlay_ = nullptr;  // and the line laid anew in fullscreen
    }
    notice_up_ = notice_.shown(now);
    if (notice_up_ || (now - title_changed_ns_ < kSecond && title_[0])) return;
    char title[kWindowTitleSize] = "porssipeli";
    if (title_source_)
        title_source_->write_title(title, sizeof title,
                                   WindowFacts{paused_, pacer_.ticks_per_second(), utf8_title_});
    if (std::strcmp(title, title_) == 0) return;
    std::memcpy(title_, title, sizeof title_);
    SDL_SetWindowTitle(window_, title_);
    title_changed_ns_ = now;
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
}
