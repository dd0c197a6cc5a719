// Outside text shown in an error line: control characters, invalid bytes and NULs escaped as
// \xNN, cut to a few dozen characters, so that a bad token can neither flood the terminal nor
// steer it. Where the messages' stream shows UTF-8, a name's letters are shown as written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Whether valid UTF-8 is shown as its letters (set where stderr shows UTF-8: a pipe, a file, a
// terminal of a UTF-8 locale, the Windows console; console_read_locale decides at start). Until
// set, every byte outside printable ASCII is escaped.
void set_quoting_letters(bool shown);

// The text with every byte outside printable ASCII (and the backslash) as \xNN, cut after
// max_chars characters of the original with "..." when it is longer. With letters shown, a valid
// UTF-8 character stays as it is, unless it is a control character (C0, DEL, C1) or one that
// turns the text's direction (U+202A..U+202E, U+2066..U+2069), whose bytes are escaped; each
// invalid byte is escaped and counts as one character, and a cut falls between characters.
std::string printable(std::string_view text, size_t max_chars = 200);
// The same in single quotes, for tokens: 'text'.
std::string quote_token(std::string_view text, size_t max_chars = 40);
