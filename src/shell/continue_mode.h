// Continuing a game (--continue): its record found, replayed unseen up to where it stopped, and
// played on live in the same record.
#pragma once

#include <memory>

#include "display/display.h"
#include "shell/options.h"
#include "shell/play_mode.h"

// The exit status.
int continue_program(const Options& options);
// Plays the found game on: in the window handed in (the one that offered it), else in its own.
// The exit status.
int play_continued(const Options& options, GameToPlay& run, std::unique_ptr<Display> window);
