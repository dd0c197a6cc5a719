// Everything the platform offers the game: the drawing operations, the keyboard, the random
// generator and the run control. Game code includes this header and no other platform header.
#pragma once

#include "platform/cp437.h"        // Cp437 texts
#include "platform/crt.h"          // random_seed, random_number, random_mod
#include "platform/graphics.h"     // setcolor, bar, line, fillellipse, outtextxy, textwidth, ...
#include "platform/keyboard.h"     // kbhit, getch
#include "platform/run_control.h"  // begin_pass, begin_day, quit_requested
