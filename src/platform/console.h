// The text console after graphics: code page 437 texts written as UTF-8.
#pragma once

#include <cstdio>
#include <string>

// Code page 437 bytes as UTF-8.
std::string cp437_to_utf8(const char* text);
// UTF-8 as code page 437 bytes; characters outside the code page become '?'.
std::string utf8_to_cp437(const std::string& text);

// Keeps descriptors 0, 1 and 2 taken for the whole run: one that was closed is held by /dev/null
// opened the other way round, so that writes there fail (and are reported) instead of landing in
// the first file the program opens.
void hold_standard_descriptors();

// Back to the text screen: on a terminal the screen is cleared, as leaving graphics mode did.
void console_restore(std::FILE* out = stdout);
// Moves the cursor to column, row (1-based) on a terminal; elsewhere nothing.
void console_gotoxy(int column, int row, std::FILE* out = stdout);
// Writes a stored code page 437 text unchanged, as UTF-8.
void console_print(const char* text, std::FILE* out = stdout);
