#include "host/quoting.h"

#include <algorithm>
#include <cstdint>

namespace {

// The backslash is escaped too, so that an escape reads as one; on Windows it is the folders'
// separator, and kept, so that a path in an error reads as Windows writes it.
#ifdef _WIN32
constexpr bool kEscapeBackslash = false;
#else
constexpr bool kEscapeBackslash = true;
#endif

bool g_letters = false;

void escape(std::string& out, unsigned char b) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 15];
}

// The length of the valid UTF-8 character at the start of text (no overlong forms, no
// surrogates, nothing above U+10FFFF) and its code point; 0 when the first byte begins none.
size_t utf8_char(std::string_view text, uint32_t& code) {
    const auto b0 = static_cast<unsigned char>(text[0]);
    size_t n = 0;
    uint32_t min = 0;
    if (b0 < 0x80) {
        code = b0;
        return 1;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2, min = 0x80, code = b0 & 0x1Fu;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3, min = 0x800, code = b0 & 0x0Fu;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4, min = 0x10000, code = b0 & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < n) return 0;
    for (size_t i = 1; i < n; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if ((b & 0xC0) != 0x80) return 0;
        code = (code << 6) | (b & 0x3Fu);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return n;
}

bool is_control(uint32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || (code >= 0x202A && code <= 0x202E) ||
           (code >= 0x2066 && code <= 0x2069);
}

}  // namespace

void set_quoting_letters(bool shown) { g_letters = shown; }

std::string printable(std::string_view text, size_t max_chars) {
    std::string out;
    out.reserve(std::min(text.size(), max_chars) + 3);
    size_t chars = 0, at = 0;
    while (at < text.size() && chars < max_chars) {
        uint32_t code = 0;
        size_t n = g_letters ? utf8_char(text.substr(at), code) : 1;
        if (!g_letters) code = static_cast<unsigned char>(text[at]);
        if (n == 0) {
            escape(out, static_cast<unsigned char>(text[at]));  // an invalid byte
            n = 1;
        } else if (code == '\\' && kEscapeBackslash) {
            escape(out, '\\');
        } else if (is_control(code) || (!g_letters && code > 0x7E)) {
            for (size_t i = 0; i < n; ++i) escape(out, static_cast<unsigned char>(text[at + i]));
        } else {
            out.append(text.substr(at, n));
        }
        at += n;
        ++chars;
    }
    if (at < text.size()) out += "...";
    return out;
}

std::string quote_token(std::string_view text, size_t max_chars) {
    return "'" + printable(text, max_chars) + "'";
}
