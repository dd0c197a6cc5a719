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

// Draws on another screen while it lives (a sign drawn during play): at its end the screen bound
// before, its drawing state and its stamps are back as they were, so the game draws on unaware.
class DrawingElsewhere {
  public:
    explicit DrawingElsewhere(Screen& other);
    ~DrawingElsewhere();
    DrawingElsewhere(const DrawingElsewhere&) = delete;
    DrawingElsewhere& operator=(const DrawingElsewhere&) = delete;

  private:
    Screen* screen_;
    int colour_, fill_colour_, text_size_;
    uint64_t bindings_;
};
