// The Windows program without a console (porssipeli.exe, started from Explorer or a shortcut):
// what a run writes on stdout and stderr is kept and shown in a message box when it ends.
#pragma once

// From here on stdout and stderr go to a file of their own in the temporary folder.
void keep_console_text();
// Shows what was written since keep_console_text(), if anything (as an error when the exit
// status is not 0), and removes the file.
void show_kept_console_text(int exit_status);
