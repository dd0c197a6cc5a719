// Outside text shown in an error line: control bytes, bytes above 0x7E and NULs escaped as \xNN,
// cut to a few dozen characters, so that a bad token can neither flood the terminal nor steer it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The text with every byte outside printable ASCII (and the backslash) as \xNN, cut after
// max_chars of the original with "..." when it is longer.
std::string printable(std::string_view text, size_t max_chars = 200);
// The same in single quotes, for tokens: 'text'.
std::string quote_token(std::string_view text, size_t max_chars = 40);
