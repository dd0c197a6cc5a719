// The signals of a run: SIGINT, SIGTERM and SIGHUP end the game as closing the window does; a
// write to a pipe nobody reads any more fails with EPIPE, and is reported, instead of killing the
// run before its files are written.
#pragma once

void ignore_broken_pipes();
// From here on SIGINT, SIGTERM and SIGHUP call on_quit, which must be safe in a signal handler
// (the shell's raises the run-control flag, platform/runner.h).
void install_quit_signals(void (*on_quit)());
