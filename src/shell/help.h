// The text of --help: what the game is, its options in plain words, the game's keys and the
// window's, and where the manual and the key-script format are.
#pragma once

#include <cstdio>

void print_help(std::FILE* out);
