// What the game loop tells the platform about its passes and days, and what it asks.
#pragma once

// The start of a tick-loop pass (the window keeps its pace here; key scripts count passes).
void begin_pass();
// The start of a day, before its question cycle: false when the run must end here instead.
bool begin_day();
// Whether the run must end at once: the window was closed, a signal came, or a headless key
// script ran out on a blocking read. Blocking reads then return Esc; their callers must stop.
bool quit_requested();
