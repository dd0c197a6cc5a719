// The Windows program without a console (porssipeli.exe, started from Explorer or a shortcut):
// what a run writes on stdout and stderr is kept and shown in message boxes when it ends. Where
// stdout is already a file or a pipe (`porssipeli.exe --help | more`), nothing is kept: the run
// writes there as porssipeli-cli.exe does.
#pragma once

#include <string>

// From here on stdout and stderr each go to a temporary file of their own, which Windows deletes
// however the program ends (the file is opened to be deleted on its last close).
void keep_console_text();
// Shows what was written since keep_console_text(): stderr's lines first (as an error when the
// exit status is not 0), then stdout's in a box of their own (the farewell). A text too tall
// for the desktop's box is shown as in_its_place instead, and so is a table (whose columns the
// box's proportional font would not line up) when tabular. Closes the files.
void show_kept_console_text(int exit_status, const std::string& in_its_place, bool tabular);
