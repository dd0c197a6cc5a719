// What the game loop tells the platform about its passes and days, and what it asks of it: the
// keys and whether the run must end.
#pragma once

// Whether a key code is waiting; never blocks.
bool kbhit();
// Reads one code from the keyboard's queue (keyboard.h), waiting for a key when none is there.
int getch();

// The start of a tick-loop pass (the window keeps its pace here; key scripts count passes).
void begin_pass();
// The start of a day, before its question cycle: false when the run must end here instead.
bool begin_day();
// Whether the run must end at once: the window was closed, a signal came, or a headless key
// script ran out on a blocking read. Blocking reads then return Esc; their callers must stop.
bool quit_requested();
