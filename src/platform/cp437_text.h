// Code page 437 texts to and from UTF-8 at run time, as strings: for the console, the dump and the
// tests. The game's texts are made at compile time (cp437.h) and need none of this.
#pragma once

#include <string>
#include <string_view>

#include "platform/cp437.h"

// Code page 437 bytes as UTF-8.
std::string cp437_to_utf8(const char* text);
// UTF-8 as code page 437 bytes; characters outside the code page, and malformed sequences,
// become '?'.
std::string utf8_to_cp437(std::string_view text);
