// Screenshots: the screen as an indexed PNG in the standard 16-colour palette.
#pragma once

#include <string>

class Screen;

// Writes the whole file or nothing; false when the path cannot be written.
bool write_png(const Screen& screen, const std::string& path);
