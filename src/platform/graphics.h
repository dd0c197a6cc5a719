// The drawing operations under their old names, over the bound Screen: colour, fill style, bars,
// rectangles, lines, ellipses, pixels and the stroked text. Coordinates outside the screen are
// clipped; rectangles given by corners include both corners. Nothing here presents the screen.
#pragma once

#include <cstdint>

class Screen;

// The sixteen colours of the palette under their old names.
inline constexpr int BLACK = 0;
inline constexpr int BLUE = 1;
inline constexpr int GREEN = 2;
inline constexpr int CYAN = 3;
inline constexpr int RED = 4;
inline constexpr int MAGENTA = 5;
inline constexpr int BROWN = 6;
inline constexpr int LIGHTGRAY = 7;
inline constexpr int DARKGRAY = 8;
inline constexpr int LIGHTBLUE = 9;
inline constexpr int LIGHTGREEN = 10;
inline constexpr int LIGHTCYAN = 11;
inline constexpr int LIGHTRED = 12;
inline constexpr int LIGHTMAGENTA = 13;
inline constexpr int YELLOW = 14;
inline constexpr int WHITE = 15;

enum FillPattern { EMPTY_FILL = 0, SOLID_FILL = 1 };
enum LineStyle { SOLID_LINE = 0 };
enum TextDirection { HORIZ_DIR = 0 };
inline constexpr int SMALL_FONT = 2;
inline constexpr int NORM_WIDTH = 1;

// Binds the screen that the operations draw on, clears it and resets the drawing state
// (white, solid fill in white, solid one-pixel lines, the small font at size 4).
void initgraph(Screen& screen);
// Leaves graphics: the operations draw nothing until the next initgraph.
void restorecrtmode();

void setcolor(int colour);
int getcolor();
void setfillstyle(int pattern, int colour);
void setlinestyle(int style, unsigned pattern, int thickness);
void settextstyle(int font, int direction, int size);

void putpixel(int x, int y, int colour);
int getpixel(int x, int y);
// Filled with the fill colour, no outline.
void bar(int left, int top, int right, int bottom);
// Outline in the drawing colour.
void rectangle(int left, int top, int right, int bottom);
void line(int x0, int y0, int x1, int y1);
// Filled with the fill colour, its rim in the drawing colour.
void fillellipse(int x, int y, int xradius, int yradius);
// Clears the whole screen to black.
void clearviewport();

// A stamp of the screen's pixels: it differs from every earlier one once any pixel has changed
// or another initgraph has bound a screen, so a drawing that left a stamp can tell, by the same
// stamp, that nothing has touched the screen since. 0 outside graphics mode.
uint64_t screen_stamp();

// Text at (x, y), the top-left corner of its cell, in the drawing colour and the current style.
void outtextxy(int x, int y, const char* text);
int textwidth(const char* text);
int textheight(const char* text);
