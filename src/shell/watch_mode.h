// Watching a record (--watch): its game in the window under the watcher's keys; nothing is
// recorded.
#pragma once

#include "shell/options.h"

// The exit status.
int watch_program(const Options& options);
