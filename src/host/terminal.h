// What the console's text needs to know of the system (console.cpp, and console_windows.cpp on
// Windows): whether a stream is a terminal, which charset it shows, whether two streams write
// one file.
#pragma once

#include <cstdio>

#include "host/console.h"

bool is_terminal(std::FILE* out);
// The charset of the terminal, as console_read_locale found it.
Charset terminal_charset();
bool same_open_file(std::FILE* a, std::FILE* b);
