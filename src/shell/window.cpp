#include "shell/window.h"

std::unique_ptr<Display> open_window_display(const Options&, std::string& error) {
    error = "this build has no window display; run with --headless";
    return nullptr;
}
