// The keys as the game reads them: the keys of the old machine by name, and kbhit and getch
// reading them one code at a time. An extended key reads as 0 followed by its scan code; the
// other keys read as their one code. Where the codes come from is the keyboard's (keyboard.h).
#pragma once

#include <cstdint>

struct Key {
    bool extended = false;
    uint8_t code = 0;
    bool operator==(const Key&) const = default;
};

// A key as one number, as the game keeps the key of a pass: a plain key's code, 256 + an
// extended key's scan code.
constexpr int16_t key_number(Key key) {
    return static_cast<int16_t>(key.extended ? 256 + key.code : key.code);
}

// The named keys: what the window and the page turn their keys into, what the game looks for.
inline constexpr Key kKeyEsc{false, 27};
inline constexpr Key kKeyEnter{false, 13};
inline constexpr Key kKeyBackspace{false, 8};
inline constexpr Key kKeyTab{false, 9};
inline constexpr Key kKeySpace{false, ' '};
inline constexpr Key kKeyPlus{false, '+'};
inline constexpr Key kKeyMinus{false, '-'};
inline constexpr Key kKeyK{false, 'k'};
inline constexpr Key kKeyE{false, 'e'};
inline constexpr Key kKeyQ{false, 'q'};
inline constexpr Key kKeyUp{true, 72};
inline constexpr Key kKeyDown{true, 80};
inline constexpr Key kKeyLeft{true, 75};
inline constexpr Key kKeyRight{true, 77};
inline constexpr Key kKeyHome{true, 71};
inline constexpr Key kKeyEnd{true, 79};
inline constexpr Key kKeyPageUp{true, 73};
inline constexpr Key kKeyPageDown{true, 81};
inline constexpr Key kKeyInsert{true, 82};
inline constexpr Key kKeyDelete{true, 83};
inline constexpr Key kKeyF1{true, 59};
// F1..F10 have scan codes in a row.
constexpr Key function_key(int n) { return Key{true, static_cast<uint8_t>(kKeyF1.code + n - 1)}; }

// Whether a key code is waiting; never blocks.
bool kbhit();
// Reads one code, waiting for a key when none is there.
int getch();
