// Screenshots: the screen as an indexed PNG in the standard 16-colour palette.
#pragma once

#include <string>

class Screen;

// Writes the whole file or nothing (see output_file.h); false when the path cannot be written,
// with the reason in error when one is given.
bool write_png(const Screen& screen, const std::string& path, std::string* error = nullptr);
