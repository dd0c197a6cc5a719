// The game's icon: a red clock face with its hand over a rising chart line, on a blue tile with a
// light-blue rim, drawn with the drawing operations at any size from 16 to 480 pixels (each size
// drawn anew, so every size is crisp). Colour 0 is left around the tile, for a see-through edge.
#pragma once

inline constexpr int kIconMinSize = 16;
inline constexpr int kIconMaxSize = 480;

// Draws the icon into the square from (0, 0) to (size - 1, size - 1) of the bound screen, which
// is cleared there first; sizes outside kIconMinSize..kIconMaxSize are held at the nearer bound.
void draw_icon(int size);
