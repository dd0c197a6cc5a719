/*
 * Converts between code page 437 and UTF-8 for console output, and sends cursor and clear
 * sequences only when the stream is a terminal, so redirected output holds plain text. It also
 * fills closed standard descriptors, which has to happen before the program opens files of its
 * own.
 */
#include "platform/console.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/cp437.h"

namespace {

// Three bytes are enough, as the code page table holds 16-bit values. 'ö', U+00F6, takes the
// middle branch: 0xC0 | 3 and 0x80 | 0x36 give C3 B6.
void append_utf8(std::string& out, uint32_t cp) {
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

bool is_terminal(std::FILE* out) {
#ifdef __EMSCRIPTEN__
    // The web build's output goes to the page or through node, never to a text screen, though its
    // runtime calls every standard stream a terminal.
    (void)out;
    return false;
#else
    return isatty(fileno(out)) == 1;
#endif
}

}  // namespace

std::string cp437_to_utf8(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        // Plain char may be signed; without the cast a high byte could turn negative and miss the
        // table.
        const auto b = static_cast<unsigned char>(*p);
        append_utf8(out, b < 0x80 ? b : kCp437High[b - 0x80]);
    }
    return out;
}

std::string utf8_to_cp437(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        uint32_t cp = 0;
        size_t len = 1;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0 && i + 1 < text.size()) {
            cp = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
            len = 2;
        } else if ((b & 0xF0) == 0xE0 && i + 2 < text.size()) {
            cp = ((b & 0x0Fu) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
            len = 3;
        } else {
            // A four-byte character lands here too: its lead byte and the continuation bytes after
            // it are taken together and give a single '?'.
            cp = '?';
            while (i + len < text.size() &&
                   (static_cast<unsigned char>(text[i + len]) & 0xC0) == 0x80)
                ++len;
        }
        const int code = cp437_code(cp);
        out += code >= 0 ? static_cast<char>(code) : '?';
        i += len;
    }
    return out;
}

void hold_standard_descriptors() {
    // Goes upwards so that the lower descriptors are already taken when open() picks the lowest
    // free one.
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open() takes the lowest free descriptor, which is this one.
        if (open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY) == fd) continue;
        // A directory opened for reading refuses writes as well, so output sent to this descriptor
        // still fails.
        open("/", O_RDONLY | O_DIRECTORY);  // no /dev/null: any descriptor that cannot be written
    }
}

void console_restore(std::FILE* out) {
    if (is_terminal(out)) std::fputs("\x1b[2J", out);
}

void console_gotoxy(int column, int row, std::FILE* out) {
    // The escape sequence takes the row first, the reverse of the parameter order.
    if (is_terminal(out)) std::fprintf(out, "\x1b[%d;%dH", row, column);
}

void console_print(const char* text, std::FILE* out) {
    const std::string utf8 = cp437_to_utf8(text);
    std::fwrite(utf8.data(), 1, utf8.size(), out);
}
