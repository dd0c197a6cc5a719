// Code page 437, the game's text encoding, and its one codec with UTF-8. Texts are written in the
// source as UTF-8 literals and turned into code page 437 bytes at compile time, so a reader sees
// the Finnish words:
//     constexpr Cp437<16> kWord{"Pörssi"};   // 'ö' is stored as 0x94
// A character outside the code page is a compile error.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Unicode code points of the bytes 0x80..0xFF.
inline constexpr std::array<uint16_t, 128> kCp437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The code point of a code page 437 byte.
constexpr uint32_t cp437_code_point(unsigned char byte) {
    return byte < 0x80 ? byte : kCp437High[byte - 0x80u];
}

// The code page 437 byte of a code point, 0..255; -1 when the code page lacks it.
constexpr int cp437_code(uint32_t cp) {
    if (cp < 0x80) return static_cast<int>(cp);
    for (size_t i = 0; i < kCp437High.size(); ++i)
        if (kCp437High[i] == cp) return static_cast<int>(0x80 + i);
    return -1;
}

// What a malformed UTF-8 sequence reads as: a code point that no code page byte has.
inline constexpr uint32_t kNoCodePoint = 0xFFFD;

// Reads one code point from the UTF-8 text at text[at], at < size, and moves at past it. A
// stray continuation byte, a lead byte without all its continuation bytes or one that leads
// nothing reads as kNoCodePoint, taking the continuation bytes that follow it.
constexpr uint32_t utf8_next(const char* text, size_t size, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at++);
    if (lead < 0x80) return lead;
    size_t extra = 0;
    uint32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07u;
    }
    size_t taken = 0;
    while (at < size && (byte(at) & 0xC0) == 0x80 && (extra == 0 || taken < extra)) {
        cp = (cp << 6) | (byte(at++) & 0x3Fu);
        ++taken;
    }
    return extra != 0 && taken == extra ? cp : kNoCodePoint;
}

// Appends the UTF-8 bytes of a code point below U+10000 (all that code page 437 holds).
template <typename String>
void utf8_append(String& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Reached only at compile time, for a literal that code page 437 cannot hold: not constexpr,
// so the constant's evaluation fails there.
void cp437_character_not_in_code_page();

// The code page 437 byte of a code point in a literal.
constexpr char cp437_byte(uint32_t cp) {
    const int code = cp437_code(cp);
    if (code >= 0) return static_cast<char>(code);
    cp437_character_not_in_code_page();
    return '?';
}

// A zero-terminated code page 437 text of at most Capacity - 1 bytes, made from a UTF-8 literal.
template <size_t Capacity>
struct Cp437 {
    char bytes[Capacity]{};
    size_t length = 0;

    constexpr Cp437() = default;
    template <size_t N>
    constexpr Cp437(const char (&utf8)[N]) {
        size_t end = 0;
        while (end + 1 < N && utf8[end] != '\0') ++end;
        for (size_t i = 0; i < end;) {
            const uint32_t cp = utf8_next(utf8, end, i);
            if (length + 1 >= Capacity) cp437_character_not_in_code_page();  // does not fit
            bytes[length++] = cp437_byte(cp);
        }
        bytes[length] = '\0';
    }
    constexpr const char* c_str() const { return bytes; }
    constexpr size_t size() const { return length; }
};

// Deduces a capacity as large as the UTF-8 literal, which is never shorter than its code page
// 437 form: Cp437 text{"jäädä"};
template <size_t N>
Cp437(const char (&)[N]) -> Cp437<N>;
