// Watching a record (--watch): its game in the window under the watcher's keys; nothing is
// recorded.
#pragma once

#include <memory>
#include <string>

#include "display/display.h"
#include "shell/guide_text.h"
#include "shell/options.h"
#include "state/language.h"

// The exit status.
int watch_program(const Options& options);
// The kept game at path watched as --watch --game N watches it, in the window that the game
// before handed on once its files were written (W in F2's list); nothing of the watch's own is
// written. The window back once Esc ended the watch (or the record could not be read, told),
// for the list over a new game; null when it was closed or a signal came, which end the run.
// language: the watch's, F9's choice after it; signs: the window's words until F9.
std::unique_ptr<Display> watch_in_window(const std::string& path, std::unique_ptr<Display> window,
                                         Language& language, const SignTexts& signs);
