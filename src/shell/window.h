// The window display for a run without --headless.
#pragma once

#include <memory>
#include <string>

#include "platform/display.h"
#include "shell/options.h"

// The window, or null with the reason in error when no display can be opened.
std::unique_ptr<Display> open_window_display(const Options& options, std::string& error);
