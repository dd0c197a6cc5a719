// The display for a run without --headless: the window, or in the web build the page's canvas.
#pragma once

#include <memory>
#include <string>

#include "platform/display.h"
#include "shell/options.h"

// The display, or null with the reason in error when none can be opened.
std::unique_ptr<Display> open_window_display(const Options& options, std::string& error);
