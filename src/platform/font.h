// The stroked font: proportional glyphs drawn as one-pixel strokes. Its strokes are generated at
// build time from a public Hershey font (tools/fontgen). Text is placed by the top-left corner of
// its character cell; the cell's top lies two pixels above the capitals at size 4, and the cell
// reaches down to the lowest descender. Glyphs sit on whole pixels: a text's width is the sum of
// its characters' widths, and each glyph stays inside its own advance with a blank column to its
// right. Bytes without a glyph draw nothing and take no room.
#pragma once

#include <cstdint>

class Screen;

// Size 4 is the game's size; other sizes scale the glyphs by size / 4.
int font_text_width(const char* text, int size);
int font_text_height(int size);
void font_draw(Screen& screen, int x, int y, const char* text, uint8_t colour, int size);
