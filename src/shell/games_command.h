// --games: the state folder's games as a table of their numbers, newest first; --games --remove
// N: game N removed (asked first on a terminal when it is unfinished). A command-line tool's
// output, in English like --help, in the console's charset.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "run/past_games.h"
#include "shell/options.h"

// The table of these games, in code page 437 (the winners' names are such), its columns aligned:
// number, started (from the record's name), last played, the game's date, the player's wealth
// and place, finished or not, the winner. Each line ends with a line end.
std::string games_table(const std::vector<PastGame>& games);
// One game's line of the table, a cell a column, in code page 437.
std::array<std::string, 8> games_row(const PastGame& game);

// Asks on out whether the unfinished game what (its words, UTF-8) is to be removed, and reads
// the answer from in: a yes (y or yes, in any case) says so; anything else, or none, no.
bool removal_confirmed(const std::string& what, std::FILE* in, std::FILE* out);

// Runs the command: prints the table or what was removed on stdout. Returns the exit status;
// a refusal's line (without the program's name) is in error.
int run_games_command(const Options& options, std::string& error);
// The command as a run of the program: its refusal told. The exit status.
int games_program(const Options& options);
