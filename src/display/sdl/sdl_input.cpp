/*
 * Turns SDL's key codes, typed text and pad buttons into two separate readings: the Key the game
 * gets and the HoldInput the holds get. The functions keep no state, so one press can be put
 * through both readings in either order. The Key reading may be empty, while the HoldInput reading
 * falls back to a catch-all value. Printable characters get no Key from key_of: they come as text
 * through push_text, which puts its keys into the queue itself instead of returning them.
 */
#include "display/sdl/sdl_input.h"

#include <SDL.h>

#include <cstring>

#include "platform/cp437.h"

namespace {

// The lock keys count as modifiers too, so that hold_input_of_key does not report them as
// key_other.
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

}  // namespace

std::optional<Key> key_of(int32_t sym, uint16_t mod) {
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
    // SDL numbers F1 to F10 in a row, so the distance from F1 gives the number: F3 is 2 above F1
    // and becomes function_key(3). F11 and F12 lie past the range and end in nullopt.
    if (sym >= SDLK_F1 && sym <= SDLK_F10) return function_key(1 + static_cast<int>(sym - SDLK_F1));
    // With Num Lock on these keys type digits, which arrive as text; a Key from here as well would
    // count one press twice. The pad's 5 has no entry and gives nothing either way.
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

// Key codes do not change with Shift, so SDLK_k stands for both k and K. Some keys, such as F1 and
// the arrows, have a Key in key_of as well.
HoldInput hold_input_of_key(int32_t sym) {
    switch (sym) {
        case SDLK_PAUSE: return HoldInput::key_pause;
        case SDLK_p: return HoldInput::key_p;
        case SDLK_F1: return HoldInput::key_guide;
        case SDLK_F2: return HoldInput::key_list;
        case SDLK_UP: return HoldInput::key_arrow_up;
        case SDLK_DOWN: return HoldInput::key_arrow_down;
        case SDLK_DELETE: return HoldInput::key_delete;
        case SDLK_k:
        case SDLK_y: return HoldInput::key_yes;
        case SDLK_w: return HoldInput::key_watch;
        case SDLK_ESCAPE: return HoldInput::key_escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return HoldInput::key_enter;
        default: return is_modifier(sym) ? HoldInput::key_modifier : HoldInput::key_other;
    }
}

void push_text(const char* text, KeyQueue& keys) {
    const size_t size = std::strlen(text);
    // The loop has no step of its own: utf8_next moves `at` past the character it read. For "aé",
    // three bytes long, `at` goes 0, 1, 3. Empty text pushes nothing.
    for (size_t at = 0; at < size;)
        if (const std::optional<Key> key = typed_key(utf8_next(text, size, at))) keys.push(*key);
}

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
        // Named one by one because the default below would turn them into Space.
        case SDL_CONTROLLER_BUTTON_GUIDE: return std::nullopt;
        default: return kKeySpace;  // any other button moves on from the title screens
    }
}

// Covers the three buttons that pad_key leaves empty; the shoulders, Y and the pad's left and
// right are all pad_other here.
HoldInput hold_input_of_button(uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_START: return HoldInput::pad_start;
        case SDL_CONTROLLER_BUTTON_BACK: return HoldInput::pad_back;
        case SDL_CONTROLLER_BUTTON_GUIDE: return HoldInput::pad_guide;
        case SDL_CONTROLLER_BUTTON_A: return HoldInput::pad_a;
        case SDL_CONTROLLER_BUTTON_B: return HoldInput::pad_b;
        case SDL_CONTROLLER_BUTTON_X: return HoldInput::pad_x;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return HoldInput::pad_up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return HoldInput::pad_down;
        default: return HoldInput::pad_other;
    }
}
