#include "shell/window.h"

#ifdef PORSSIPELI_HAVE_SDL
#include "platform/sdl_display.h"
#endif

std::unique_ptr<Display> open_window_display(const Options& options, std::string& error) {
#ifdef PORSSIPELI_HAVE_SDL
    SdlDisplayOptions window;
    window.scale = options.scale;
    window.fullscreen = options.fullscreen;
    return SdlDisplay::open(window, error);
#else
    (void)options;
    error = "this build has no window display; run with --headless";
    return nullptr;
#endif
}
