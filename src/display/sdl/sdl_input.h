// The window's keys and pad buttons as the game's keys (platform/keyboard.h) and as the holds'
// inputs (display/holds.h). Only SDL's own numbers come in: no SDL header is needed to call them.
#pragma once

#include <cstdint>
#include <optional>

#include "display/holds.h"
#include "platform/keyboard.h"

class KeyQueue;

// The keys that are not text: the extended set as its old scan codes, and the control keys.
// The number pad's keys count as the extended ones while Num Lock is off.
std::optional<Key> key_of(int32_t sym, uint16_t mod);
// What the holds make of a key that is none of the window's own.
HoldInput hold_input_of_key(int32_t sym);
// Typed text (UTF-8) as keys: each character that code page 437 holds becomes its byte; others
// are dropped, as are control characters.
void push_text(const char* text, KeyQueue& keys);

// The key a pad's button gives, as the keyboard's key would; Start, Back and Guide are the
// window's own.
std::optional<Key> pad_key(uint8_t button);
HoldInput hold_input_of_button(uint8_t button);
