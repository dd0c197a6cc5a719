// The console's text, the same on every system: the charsets and the lines.
#include <cstdint>

#include "host/console.h"

namespace {

// The stream whose last console text ended without a line end, if any.
std::FILE* g_unfinished_line = nullptr;

// The plain letters of Latin-1's U+00C0..U+00FF; '?' where there is none.
constexpr char kPlainLetters[] =
    "AAAAAAACEEEEIIIIDNOOOOO?OUUUUY?s"
    "aaaaaaaceeeeiiiidnooooo?ouuuuy?y";

}  // namespace

Charset charset_of_codeset(const char* codeset) {
    // Compared without case, dashes or underscores: "UTF-8", "utf8", "ISO_8859-1".
    std::string name;
    for (const char* p = codeset ? codeset : ""; *p; ++p) {
        if (*p == '-' || *p == '_') continue;
        name += (*p >= 'a' && *p <= 'z') ? static_cast<char>(*p - 'a' + 'A') : *p;
    }
    if (name == "UTF8") return Charset::utf8;
    for (const char* latin1 : {"ISO88591", "ISO885915", "LATIN1", "CP1252", "WINDOWS1252"})
        if (name == latin1) return Charset::latin1;
    return Charset::ascii;
}

std::string cp437_to_charset(const char* text, Charset charset) {
    if (charset == Charset::utf8) return cp437_to_utf8(text);
    std::string out;
    for (const char* p = text; *p; ++p) {
        const uint32_t cp = cp437_code_point(static_cast<unsigned char>(*p));
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (charset == Charset::latin1) {
            out += cp < 0x100 ? static_cast<char>(cp) : '?';
        } else {
            out += cp >= 0xC0 && cp < 0x100 ? kPlainLetters[cp - 0xC0] : '?';
        }
    }
    return out;
}

void console_restore(std::FILE* out) {
    if (is_terminal(out)) std::fputs("\x1b[2J", out);
}

void console_gotoxy(int column, int row, std::FILE* out) {
    if (is_terminal(out)) std::fprintf(out, "\x1b[%d;%dH", row, column);
}

void console_print(const char* text, std::FILE* out) {
    const std::string bytes =
        cp437_to_charset(text, is_terminal(out) ? terminal_charset() : Charset::utf8);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    if (!bytes.empty()) g_unfinished_line = bytes.back() == '\n' ? nullptr : out;
}

void console_end_text(std::FILE* out) {
    if (terminal_prompt_follows_text() && is_terminal(out)) console_print("\n", out);
}

void console_line(const std::string& text, std::FILE* out) {
    if (g_unfinished_line && same_open_file(g_unfinished_line, out)) {
        std::fflush(g_unfinished_line);  // its bytes come first in the file
        std::fputc('\n', out);
    }
    g_unfinished_line = nullptr;
    std::fwrite(text.data(), 1, text.size(), out);
    std::fputc('\n', out);
    std::fflush(out);
}
