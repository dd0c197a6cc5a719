// The window's events: the window's own, the keys, the text and the pads' buttons, through the
// holds (display/holds.h) into the key queue.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "display/sdl/sdl_display.h"
#include "display/sdl/sdl_input.h"
#include "display/sdl/x11_connection.h"
#include "platform/keyboard.h"

namespace {

constexpr uint64_t kMillisecondNs = 1'000'000;

bool is_dpad(uint8_t button) {
    return button == SDL_CONTROLLER_BUTTON_DPAD_UP || button == SDL_CONTROLLER_BUTTON_DPAD_DOWN ||
           button == SDL_CONTROLLER_BUTTON_DPAD_LEFT || button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
}

// A line with its control characters (from a device's name) shown as '?'.
std::string printable_line(const char* text) {
    std::string line(text);
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return line;
}

// Whether a later event of the same key waits in the queue behind a repeat: repeats that piled up
// while the run looked away (a watch's jump runs unseen) stand for one, the last, and none once
// the key was let go, so a held key leaves no backlog.
bool repeat_overtaken(const SDL_KeyboardEvent& event) {
    SDL_Event queued[64];
    const int n = SDL_PeepEvents(queued, static_cast<int>(std::size(queued)), SDL_PEEKEVENT,
                                 SDL_KEYDOWN, SDL_KEYUP);
    for (int i = 0; i < n; ++i)
        if (queued[i].key.keysym.scancode == event.keysym.scancode) return true;
    return false;
}

}  // namespace

void SdlDisplay::handle(const SDL_Event& event, Screen& screen, KeyQueue& keys) {
    switch (event.type) {
        case SDL_QUIT:
            closed_ = true;
            closing_x11_window();
            return;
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
        case SDL_JOYDEVICEADDED: joystick_added(event.jdevice.which); return;
        case SDL_CONTROLLERBUTTONDOWN:
            hint_ = nullptr;
            pad_button_down(event.cbutton.button, keys);
            return;
        case SDL_CONTROLLERBUTTONUP: pad_repeat_.release(event.cbutton.button); return;
        case SDL_CONTROLLERAXISMOTION: pad_stick(event.caxis.axis, event.caxis.value, keys); return;
        case SDL_KEYUP: holds_.take(HoldInput::key_up); return;
        case SDL_TEXTINPUT:
            if (holds_.take(HoldInput::text) == HoldEffect::to_game) {
                push_text(event.text.text, keys);
                offer_pending_ = false;
            }
            return;
        case SDL_KEYDOWN: key_down(event.key, screen, keys); return;
        default: return;
    }
}

void SdlDisplay::window_event(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            closed_ = true;
            closing_x11_window();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST: held_now(); break;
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
    if (repeat && repeat_overtaken(event)) return;
    const Hold was = holds_.hold();
    const HoldEffect effect = holds_.take(hold_input_of_key(sym), repeat);
    list_step(was, effect);
    if (effect == HoldEffect::take_offer) offer_taken_ = true;
    if (effect != HoldEffect::to_game) return;
    if (const std::optional<Key> key = key_of(sym, mod)) {
        keys.push(*key);
        offer_pending_ = false;  // the title screen is the game's already
    }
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
            show_notice(sharp_fill_ ? words_.fill_rule : words_.whole_pixels, "");
            keep_way();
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

void SdlDisplay::joystick_added(int device) {
    if (SDL_IsGameController(device)) return;  // opened as a pad by its own event
    const SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(device);
    std::array<uint8_t, 16> id{};
    std::memcpy(id.data(), guid.data, id.size());
    for (size_t i = 0; i < told_unknowns_; ++i)
        if (told_unknown_[i] == id) return;
    if (told_unknowns_ < told_unknown_.size()) told_unknown_[told_unknowns_++] = id;
    char guid_text[33] = "";
    SDL_JoystickGetGUIDString(guid, guid_text, sizeof guid_text);
    const char* name = SDL_JoystickNameForIndex(device);
    char line[512];
    std::snprintf(line, sizeof line,
                  "gamepad \"%s\" (%s) is not known and plays nothing; SDL_GAMECONTROLLERCONFIG "
                  "can map it (see porssipeli(6))",
                  name ? name : "?", guid_text);
    tell_line(tell_, printable_line(line));
}

void SdlDisplay::pad_removed(int32_t instance) {
    pad_repeat_.release_all();
    stick_x_ = stick_y_ = 0;
    for (SDL_GameController*& pad : pads_) {
        if (pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == instance) {
            SDL_GameControllerClose(pad);
            pad = nullptr;
        }
    }
}

void SdlDisplay::pad_button_down(uint8_t button, KeyQueue& keys) {
    // A d-pad button repeats while held; any other button ends the repeat, as a key would.
    if (is_dpad(button))
        pad_repeat_.press(button, clock_.now_ns() / kMillisecondNs);
    else
        pad_repeat_.release_all();
    pad_button(button, keys);
}

void SdlDisplay::pad_stick(uint8_t axis, int16_t value, KeyQueue& keys) {
    if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
    const bool across = axis == SDL_CONTROLLER_AXIS_LEFTX;
    // Past half its travel either way; the way it leaves is let go.
    const int way = value > 16384 ? 1 : value < -16384 ? -1 : 0;
    int& held = across ? stick_x_ : stick_y_;
    if (way == held) return;
    const auto button_of = [across](int w) {
        return static_cast<uint8_t>(
            across ? (w > 0 ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT : SDL_CONTROLLER_BUTTON_DPAD_LEFT)
                   : (w > 0 ? SDL_CONTROLLER_BUTTON_DPAD_DOWN : SDL_CONTROLLER_BUTTON_DPAD_UP));
    };
    if (held != 0) pad_repeat_.release(button_of(held));
    held = way;
    if (way != 0) {
        hint_ = nullptr;
        pad_button_down(button_of(way), keys);
    }
}

void SdlDisplay::repeat_pad(KeyQueue& keys) {
    if (pad_repeat_.held() == HeldRepeat::kNone) return;
    const int due = pad_repeat_.due(clock_.now_ns() / kMillisecondNs);
    if (due != HeldRepeat::kNone) pad_button(static_cast<uint8_t>(due), keys);
}

void SdlDisplay::list_step(Hold was, HoldEffect effect) {
    if (!list_ || (holds_.hold() != Hold::list && holds_.hold() != Hold::list_asking)) return;
    if (was != Hold::list && was != Hold::list_asking) {
        offer_pending_ = false;
        list_rows_ = list_->open_list();
        show_list_row(0);
        return;
    }
    switch (effect) {
        case HoldEffect::list_up: show_list_row(list_chosen_ - 1); return;
        case HoldEffect::list_down: show_list_row(list_chosen_ + 1); return;
        case HoldEffect::list_choose:
        case HoldEffect::list_watch:
            // The run ends for the game chosen, as for an offer taken; a game that cannot be
            // gone on with (or watched) leaves the list as it is.
            if (list_rows_ > 0 && (effect == HoldEffect::list_watch ? list_->watch(list_chosen_)
                                                                    : list_->take(list_chosen_))) {
                offer_taken_ = true;
                holds_.release();
            } else {
                show_list_row(list_chosen_);  // its mark may have changed
            }
            return;
        case HoldEffect::list_remove:
        case HoldEffect::list_removal_answered: show_list_row(list_chosen_); return;
        case HoldEffect::list_remove_yes:
            if (list_rows_ > 0) list_->remove(list_chosen_);
            list_rows_ = list_->rows();
            show_list_row(list_chosen_);
            return;
        default: return;
    }
}

void SdlDisplay::show_list_row(int row) {
    list_chosen_ = list_rows_ == 0 ? 0 : std::clamp(row, 0, list_rows_ - 1);
    list_sign_ = &list_->sign(list_chosen_, holds_.hold() == Hold::list_asking);
    // The sign's screen changed in place: the overlay is composed anew.
    overlay_ = nullptr;
    schedule_.need_whole();
}

void SdlDisplay::pad_button(uint8_t button, KeyQueue& keys) {
    const Hold was = holds_.hold();
    const HoldEffect effect = holds_.take(hold_input_of_button(button));
    list_step(was, effect);
    switch (effect) {
        case HoldEffect::to_game:
            if (const std::optional<Key> key = pad_key(button)) {
                keys.push(*key);
                offer_pending_ = false;
            }
            return;
        case HoldEffect::end_game: keys.push(kKeyEsc); return;
        case HoldEffect::take_offer: offer_taken_ = true; return;
        default: return;
    }
}
