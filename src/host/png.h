// Screenshots and icons: the screen, or its top-left corner, as an indexed PNG in the standard
// 16-colour palette.
#pragma once

#include <string>

#include "platform/screen.h"

// What of the screen a PNG holds: its top-left width x height pixels, and whether colour 0 is
// see-through (an icon's background).
struct PngFrame {
    int width = Screen::kWidth;
    int height = Screen::kHeight;
    bool transparent_background = false;
};

// Writes the whole file or nothing (see output_file.h); false when the path cannot be written or
// the frame does not lie within the screen, with the reason in error when one is given.
bool write_png(const Screen& screen, const std::string& path, const PngFrame& frame = {},
               std::string* error = nullptr);
// Writes a new file at path, never through a link and never over anything there; false when that
// failed, with taken set when something stood at the name already.
bool write_new_png(const Screen& screen, const std::string& path, bool& taken,
                   std::string* error = nullptr);
