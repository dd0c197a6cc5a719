#include "display/sdl/x11_connection.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <cstdio>

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// Xlib's own handler prints a line of its own (ending in \r\n); ours says it once, plainly.
int quiet_io_error(Display*) { return 0; }

// Xlib's own handler of a refused request ends the process at once, the run's files unwritten; a
// request the server refuses (a window already gone while the game closes, say) costs the game
// nothing, so it is said once and the game goes on.
int on_refused_request(Display*, XErrorEvent* event) {
    static bool said = false;
    if (!said)
        std::fprintf(stderr,
                     "porssipeli: the display refused a request (X error %d); the game goes on\n",
                     static_cast<int>(event->error_code));
    said = true;
    return 0;
}

void on_connection_lost(Display*, void* lost) {
    bool& flag = *static_cast<bool*>(lost);
    if (!flag)
        std::fprintf(stderr, "porssipeli: the connection to the display was lost; the game ends\n");
    flag = true;
}

// One of Xlib's functions, looked up in the copy that SDL loaded; null where there is none.
template <typename Function>
Function xlib_function(const char* name) {
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib) return nullptr;
    const auto f = reinterpret_cast<Function>(dlsym(xlib, name));
    dlclose(xlib);  // SDL still holds it
    return f;
}

using SetErrorHandler = XErrorHandler (*)(XErrorHandler);
using SetIOErrorHandler = XIOErrorHandler (*)(XIOErrorHandler);
using SetIOErrorExitHandler = void (*)(Display*, XIOErrorExitHandler, void*);

}  // namespace

void keep_x11_errors_harmless() {
    if (const auto set_error_handler = xlib_function<SetErrorHandler>("XSetErrorHandler"))
        set_error_handler(on_refused_request);
}

bool watch_x11_connection(SDL_Window* window, bool* lost) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    keep_x11_errors_harmless();
    const auto set_io_handler = xlib_function<SetIOErrorHandler>("XSetIOErrorHandler");
    const auto set_exit_handler = xlib_function<SetIOErrorExitHandler>("XSetIOErrorExitHandler");
    if (!set_io_handler || !set_exit_handler) return false;
    set_io_handler(quiet_io_error);
    set_exit_handler(info.info.x11.display, on_connection_lost, lost);
    return true;
}

#else

void keep_x11_errors_harmless() {}
bool watch_x11_connection(SDL_Window*, bool*) { return false; }

#endif
