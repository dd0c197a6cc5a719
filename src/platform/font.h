// The stroked font: proportional glyphs drawn as one-pixel strokes. Its strokes are generated at
// build time from a public Hershey font (tools/fontgen). Text is placed by the top-left corner of
// its character cell; the cell's top lies a little above the capitals.
#pragma once

#include <cstdint>

class Screen;

// Size 4 is the game's size; other sizes scale the glyphs by size / 4.
int font_text_width(const char* text, int size);
int font_text_height(int size);
void font_draw(Screen& screen, int x, int y, const char* text, uint8_t colour, int size);
