// What a display lays over the picture, never into the game's screen (so F12 and --screenshot
// show the game alone): a screen of its own, composed by whoever runs the display (the pause sign,
// the guide, a question), whose colour 0 lets the picture through, dimmed by a stipple of black
// so that the sign stands out, and whose other colours cover it.
#pragma once

#include "platform/screen.h"

// The colour of the overlay that lets the picture through.
inline constexpr uint8_t kSeeThrough = 0;

// Whether a see-through pixel at (x, y) shows black (the stipple) rather than the picture.
constexpr bool dimmed_out(int x, int y) { return ((x + y) & 1) != 0; }

// Writes the rectangle r of the picture with the overlay laid over it into out, which records
// what changed as any screen does; undimmed, the see-through pixels show the picture as it is (a
// small hint in a corner).
void lay_over(const Screen& picture, const Screen& overlay, bool dim, const DirtyRect& r,
              Screen& out);
