#include "shell/window.h"

#ifdef PORSSIPELI_HAVE_SDL
#include "platform/sdl_display.h"
#endif
#ifdef __EMSCRIPTEN__
#include "platform/web_display.h"
#endif

std::unique_ptr<Display> open_window_display(const Options& options, std::string& error) {
#if defined(PORSSIPELI_HAVE_SDL)
    SdlDisplayOptions window;
    window.scale = options.scale;
    window.fullscreen = options.fullscreen;
    return SdlDisplay::open(window, error);
#elif defined(__EMSCRIPTEN__)
    (void)options;  // the page fits the canvas to the browser window itself
    return WebDisplay::open(error);
#else
    (void)options;
    error = "this build has no window display; run with --headless";
    return nullptr;
#endif
}
