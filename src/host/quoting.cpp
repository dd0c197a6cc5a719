#include "host/quoting.h"

namespace {

// The backslash is escaped too, so that an escape reads as one; on Windows it is the folders'
// separator, and kept, so that a path in an error reads as Windows writes it.
#ifdef _WIN32
constexpr bool kEscapeBackslash = false;
#else
constexpr bool kEscapeBackslash = true;
#endif

}  // namespace

std::string printable(std::string_view text, size_t max_chars) {
    static constexpr char kHex[] = "0123456789abcdef";
    const bool cut = text.size() > max_chars;
    if (cut) text = text.substr(0, max_chars);
    std::string out;
    out.reserve(text.size() + 3);
    for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x20 && b <= 0x7E && (b != '\\' || !kEscapeBackslash)) {
            out += ch;
        } else {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    if (cut) out += "...";
    return out;
}

std::string quote_token(std::string_view text, size_t max_chars) {
    return "'" + printable(text, max_chars) + "'";
}
