/*
 * Converts strings between code page 437 and UTF-8, one character at a time.
 */
#include "platform/cp437_text.h"

std::string cp437_to_utf8(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p)
        utf8_append(out, cp437_code_point(static_cast<unsigned char>(*p)));
    return out;
}

std::string utf8_to_cp437(std::string_view text) {
    std::string out;
    // utf8_next moves i past what it read, so the loop has no step.
    for (size_t i = 0; i < text.size();) {
        const int code = cp437_code(utf8_next(text.data(), text.size(), i));
        out += code >= 0 ? static_cast<char>(code) : '?';
    }
    return out;
}
