#include "display/notice.h"

#include <cstdio>
#include <cstring>

#include "display/overlay.h"
#include "platform/cp437.h"
#include "platform/font.h"

namespace {

constexpr uint8_t kBand = 1;  // blue, as the window's other signs
constexpr uint8_t kWordsColour = 14;
constexpr uint8_t kDetailColour = 15;
constexpr int kMargin = 6;
constexpr int kTextSize = 4;

// The UTF-8 text in code page 437 bytes, a character the code page lacks as '?'.
void to_cp437(const char* text, char* out, size_t size) {
    const size_t length = std::strlen(text);
    size_t used = 0;
    for (size_t at = 0; at < length && used + 1 < size;) {
        const int code = cp437_code(utf8_next(text, length, at));
        out[used++] = code > 0 ? static_cast<char>(code) : '?';
    }
    out[used] = '\0';
}

// The title's text: ASCII alone (a '?' for each other character) where the window system takes
// no UTF-8.
void ascii_only(char* text) {
    const size_t length = std::strlen(text);
    size_t used = 0;
    for (size_t at = 0; at < length;) {
        const uint32_t cp = utf8_next(text, length, at);
        text[used++] = cp >= 0x20 && cp < 0x7F ? static_cast<char>(cp) : '?';
    }
    text[used] = '\0';
}

}  // namespace

void Notice::show(const char* words, const char* detail, bool utf8_title, uint64_t now_ns) {
    std::snprintf(title_, sizeof title_, "porssipeli%s%s%s", utf8_title ? " \xE2\x80\x93 " : " - ",
                  words, detail);
    if (!utf8_title) ascii_only(title_);

    char shown_words[160], shown_detail[1024];
    to_cp437(words, shown_words, sizeof shown_words);
    to_cp437(detail, shown_detail, sizeof shown_detail);
    overlay_.clear(kSeeThrough);
    overlay_.fill_rect(0, kTop, Screen::kWidth - 1, Screen::kHeight - 1, kBand);
    const int words_width = font_text_width(shown_words, kTextSize);
    const int room = Screen::kWidth - 2 * kMargin - words_width;
    // A detail too long for the line loses its start, "..." in its place. A text is as wide as
    // its characters together.
    int width = font_text_width(shown_detail, kTextSize);
    const int dots = font_text_width("...", kTextSize);
    size_t cut = 0;
    if (width > room) {
        while (shown_detail[cut] && width + dots > room) {
            const char one[2] = {shown_detail[cut++], '\0'};
            width -= font_text_width(one, kTextSize);
        }
    }
    const int y = kTop + (Screen::kHeight - kTop - font_text_height(kTextSize)) / 2;
    int x = kMargin;
    font_draw(overlay_, x, y, shown_words, kWordsColour, kTextSize);
    x += words_width;
    if (cut > 0) {
        font_draw(overlay_, x, y, "...", kDetailColour, kTextSize);
        x += dots;
    }
    font_draw(overlay_, x, y, shown_detail + cut, kDetailColour, kTextSize);
    until_ns_ = now_ns + kShownNs;
}
