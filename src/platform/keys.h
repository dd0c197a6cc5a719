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

// A key of its own code (Esc, a letter) and an extended key of its scan code (the arrows, F1).
constexpr Key plain_key(uint8_t code) { return Key{.extended = false, .code = code}; }
constexpr Key extended_key(uint8_t code) { return Key{.extended = true, .code = code}; }

// A key as one number, as the game keeps the key of a pass: a plain key's code, 256 + an
// extended key's scan code.
constexpr int16_t key_number(Key key) {
    return static_cast<int16_t>(key.extended ? 256 + key.code : key.code);
}

// The named keys: what the window and the page turn their keys into, what the game looks for.
inline constexpr Key kKeyEsc = plain_key(27);
inline constexpr Key kKeyEnter = plain_key(13);
inline constexpr Key kKeyBackspace = plain_key(8);
inline constexpr Key kKeyTab = plain_key(9);
inline constexpr Key kKeySpace = plain_key(' ');
inline constexpr Key kKeyPlus = plain_key('+');
inline constexpr Key kKeyMinus = plain_key('-');
inline constexpr Key kKeyK = plain_key('k');
inline constexpr Key kKeyE = plain_key('e');
inline constexpr Key kKeyQ = plain_key('q');
inline constexpr Key kKeyUp = extended_key(72);
inline constexpr Key kKeyDown = extended_key(80);
inline constexpr Key kKeyLeft = extended_key(75);
inline constexpr Key kKeyRight = extended_key(77);
inline constexpr Key kKeyHome = extended_key(71);
inline constexpr Key kKeyEnd = extended_key(79);
inline constexpr Key kKeyPageUp = extended_key(73);
inline constexpr Key kKeyPageDown = extended_key(81);
inline constexpr Key kKeyInsert = extended_key(82);
inline constexpr Key kKeyDelete = extended_key(83);
inline constexpr Key kKeyF1 = extended_key(59);
// F1..F10 have scan codes in a row.
constexpr Key function_key(int n) {
    return extended_key(static_cast<uint8_t>(kKeyF1.code + n - 1));
}

// Whether a key code is waiting; never blocks.
bool kbhit();
// Reads one code, waiting for a key when none is there.
int getch();
