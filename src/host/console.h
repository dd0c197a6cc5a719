// The text console after graphics: code page 437 texts written in the terminal's character set
// (UTF-8 to pipes and files), and lines of errors that never run on from an unfinished line.
#pragma once

#include <cstdio>
#include <string>

#include "platform/cp437_text.h"  // cp437_to_utf8, utf8_to_cp437

// Keeps descriptors 0, 1 and 2 taken for the whole run: one that was closed is held by /dev/null
// opened the other way round, so that writes there fail (and are reported) instead of landing in
// the first file the program opens.
void hold_standard_descriptors();

// What a terminal can show of the game's letters: all of Unicode, Latin-1, or only ASCII.
enum class Charset { utf8, latin1, ascii };
// The charset of a codeset name as nl_langinfo(CODESET) gives it ("UTF-8", "ISO-8859-1", ...).
Charset charset_of_codeset(const char* codeset);
// Reads the terminal's charset from the user's locale (LC_CTYPE from the environment), once at
// start. The program itself stays in the C locale: the window's key input (SDL 2.26 on X11)
// misreads typed letters in a UTF-8 locale.
void console_read_locale();
// Code page 437 bytes in a charset. Latin-1 turns a character it lacks into '?'; ASCII writes
// letters with accents and dots as the plain letters (ä a, Ö O) and the rest as '?'.
std::string cp437_to_charset(const char* text, Charset charset);

// Back to the text screen: on a terminal the screen is cleared, as leaving graphics mode did.
void console_restore(std::FILE* out = stdout);
// Moves the cursor to column, row (1-based) on a terminal; elsewhere nothing.
void console_gotoxy(int column, int row, std::FILE* out = stdout);
// Writes a stored code page 437 text unchanged: in the locale's charset on a terminal, as UTF-8
// elsewhere.
void console_print(const char* text, std::FILE* out = stdout);
// Writes text and a line end on out. When the console's last text went to the same file (the
// same terminal, or both streams into one file) and ended mid-line, as the farewell does, the
// line starts on a line of its own.
void console_line(const std::string& text, std::FILE* out = stderr);
// Ends the console's last text on a POSIX terminal with a line end, so that the shell's prompt
// starts on a line of its own; pipes, files and the Windows console get nothing.
void console_end_text(std::FILE* out = stdout);

// What the console's text asks of the system (console_posix.cpp, console_windows.cpp): whether
// a stream is a terminal, which charset it shows (as console_read_locale found it), whether two
// streams write one file.
bool is_terminal(std::FILE* out);
// Whether the shell that follows the program on this terminal starts its prompt where the text
// ended (a POSIX terminal) rather than on a line of its own (the Windows console).
bool terminal_prompt_follows_text();
Charset terminal_charset();
bool same_open_file(std::FILE* a, std::FILE* b);
