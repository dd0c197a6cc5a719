// Everything the platform offers the game: the drawing operations the game draws with, the random
// generator it draws from, the keyboard and the run control, and the code page 437 texts. Game
// code includes this header and no other platform header; what only the shell and the tests use
// (binding a screen, seeding, the clock) is in the headers of the same names beside it.
#pragma once

#include <cstdint>

#include "platform/cp437.h"        // Cp437 texts
#include "platform/keys.h"         // the named keys, key_number, kbhit, getch
#include "platform/run_control.h"  // begin_pass, begin_day, quit_requested

// --- drawing, over the screen the shell has bound (graphics.h) -------------------------------
// Coordinates outside the screen are clipped; rectangles given by corners include both corners.
// Nothing here presents the screen.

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

enum FillPattern { SOLID_FILL = 1 };
enum LineStyle { SOLID_LINE = 0 };
enum TextDirection { HORIZ_DIR = 0 };
inline constexpr int SMALL_FONT = 2;
inline constexpr int NORM_WIDTH = 1;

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

// --- the random generator, seeded by the shell (crt.h) ---------------------------------------
// Every random number of the game comes from here, in the order drawn.

int32_t random_number();
// The next number modulo n (C's remainder: the sign of the dividend, which is never negative).
inline int32_t random_mod(int32_t n) { return random_number() % n; }
