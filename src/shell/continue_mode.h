// Continuing a game (--continue): its record found, replayed unseen up to where it stopped, and
// played on live in the same record.
#pragma once

#include "shell/options.h"

// The exit status.
int continue_program(const Options& options);
