// The drawing operations under their old names, over the bound Screen: colour, fill style, bars,
// rectangles, lines, ellipses, pixels and the stroked text. The operations themselves are the
// game's and are declared in platform.h; here is what the shell and the tests add, entering and
// leaving graphics mode.
#pragma once

#include "platform/platform.h"

class Screen;

// Binds the screen that the operations draw on, clears it and resets the drawing state
// (white, solid fill in white, solid one-pixel lines, the small font at size 4).
void initgraph(Screen& screen);
// Leaves graphics: the operations draw nothing until the next initgraph.
void restorecrtmode();
