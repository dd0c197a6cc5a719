#include "screen/text.h"

#include "platform/platform.h"

namespace {

constexpr int kCopySize = 160;

char plain_letter(char c) {
    switch (static_cast<unsigned char>(c)) {
        case 0x84: return 'a';
        case 0x94: return 'o';
        case 0x8E: return 'A';
        case 0x99: return 'O';
        default: return c;
    }
}

bool is_dotted(char c) { return plain_letter(c) != c; }

// The text with its dotted letters made plain; returns its length.
int make_plain(const char* text, char (&copy)[kCopySize]) {
    int n = 0;
    for (; text[n] != '\0' && n < kCopySize - 1; ++n) copy[n] = plain_letter(text[n]);
    copy[n] = '\0';
    return n;
}

}  // namespace

void draw_text(int16_t x, int16_t y, const char* text) {
    char copy[kCopySize];
    const int length = make_plain(text, copy);
    const int colour = getcolor();
    // From the last letter to the first, each dot pair measured on the copy cut at its letter,
    // so that the characters still to be measured are never touched.
    for (int i = length - 1; i >= 0; --i) {
        if (!is_dotted(text[i])) continue;
        const int h = textwidth("-");
        copy[i] = '\0';
        const int w = i == 0 ? 0 : textwidth(copy);
        putpixel(x + w + 1, y + 1, colour);
        putpixel(x + w + h - 3, y + 1, colour);
    }
    make_plain(text, copy);
    outtextxy(x, y, copy);
}

int drawn_width(const char* text) {
    char copy[kCopySize];
    make_plain(text, copy);
    return textwidth(copy);
}
