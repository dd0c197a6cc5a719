// The window's events: the window's own, the keys, the text and the pads' buttons, through the
// holds (display/holds.h) into the key queue.
#include <SDL.h>

#include "display/sdl/sdl_display.h"
#include "display/sdl/sdl_input.h"
#include "display/sdl/x11_connection.h"
#include "platform/keyboard.h"

void SdlDisplay::handle(const SDL_Event& event, Screen& screen, KeyQueue& keys) {
    switch (event.type) {
        case SDL_QUIT: closed_ = true; return;
        case SDL_SYSWMEVENT:
            // Destroyed by another program: the run ends as by a close.
            if (x11_window_destroyed(event)) window_gone_ = true;
            return;
        case SDL_WINDOWEVENT: window_event(event.window); return;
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
        case SDL_KEYUP: holds_.take(HoldInput::key_up); return;
        case SDL_TEXTINPUT:
            if (holds_.take(HoldInput::text) == HoldEffect::to_game)
                push_text(event.text.text, keys);
            return;
        case SDL_KEYDOWN: key_down(event.key, screen, keys); return;
        default: return;
    }
}

void SdlDisplay::window_event(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE: closed_ = true; break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: read_refresh_period(); [[fallthrough]];
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // On another display or at another size the surface may no longer be in the window's
            // pixels.
            if (use_surface_ && !surface_fits()) leave_surface();
            [[fallthrough]];
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: schedule_.need_whole(); break;
        default: break;  // focus, pointer, moves: the picture stands as it is
    }
}

void SdlDisplay::key_down(const SDL_KeyboardEvent& event, Screen& screen, KeyQueue& keys) {
    const SDL_Keycode sym = event.keysym.sym;
    const uint16_t mod = event.keysym.mod;
    const bool repeat = event.repeat != 0;
    show_pointer(false);
    hint_ = nullptr;
    if (window_key(sym, mod, repeat, event.timestamp, screen)) {
        holds_.take(HoldInput::key_window);
        return;
    }
    if (holds_.take(hold_input_of_key(sym), repeat) != HoldEffect::to_game) return;
    if (const std::optional<Key> key = key_of(sym, mod)) keys.push(*key);
}

bool SdlDisplay::window_key(SDL_Keycode sym, uint16_t mod, bool repeat, uint32_t at,
                            Screen& screen) {
    if (sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT))) {
        if (!repeat) toggle_fullscreen();
        return true;
    }
    if (sym == SDLK_F9) {
        if (!repeat) language_asked_ = true;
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
    switch (holds_.take(hold_input_of_button(button))) {
        case HoldEffect::to_game:
            if (const std::optional<Key> key = pad_key(button)) keys.push(*key);
            return;
        case HoldEffect::end_game: keys.push(kKeyEsc); return;
        case HoldEffect::none: return;
    }
}
