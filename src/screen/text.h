// draw_text: the one routine that writes the game's words. The dotted vowels a, o, A, O with
// dots (code page 437 0x84, 0x94, 0x8E, 0x99) go to the font as their plain letters, and each
// gets two dots on the row just under the top of the text, in the text's colour.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

void draw_text(int16_t x, int16_t y, const char* text);
// How wide draw_text draws the text in the font selected: the dots never reach past its letters.
int drawn_width(const char* text);

// A fixed text of the game and where it is drawn.
template <size_t N>
struct PlacedText {
    int16_t x, y;
    Cp437<N> text;
};

template <size_t N>
void draw_text(const PlacedText<N>& t) {
    draw_text(t.x, t.y, t.text.c_str());
}
