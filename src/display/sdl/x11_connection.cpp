#include "display/sdl/x11_connection.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>

#if defined(SDL_VIDEO_DRIVER_X11)

#include <dlfcn.h>

namespace {

// Xlib's own handler prints a line of its own (ending in \r\n); ours says it once, plainly.
int quiet_io_error(Display*) { return 0; }

// The window being watched for its destruction by another program, and its flag.
unsigned long watched_window = 0;
bool* window_gone = nullptr;
bool window_closing = false;

// Xlib's own handler of a refused request ends the process at once, the run's files unwritten; a
// request the server refuses costs the game nothing, so it is said once and the game goes on. A
// request that names our own window as unknown (as a window, or as a drawable to draw on) means
// that another program destroyed it (the flag is set) or that the game closed it; and while it
// closes, what SDL still sends for it may come back refused: nothing is said of either.
int on_refused_request(Display*, XErrorEvent* event) {
    const bool unknown = event->error_code == BadWindow || event->error_code == BadDrawable;
    if (watched_window && unknown && event->resourceid == watched_window) {
        if (window_gone) *window_gone = true;
        return 0;
    }
    if (window_closing) return 0;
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
using GetWindowAttributes = Status (*)(Display*, Window, XWindowAttributes*);

// The window's X connection and id; false when it is not on X11.
bool x11_window_info(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

}  // namespace

void keep_x11_errors_harmless() {
    if (const auto set_error_handler = xlib_function<SetErrorHandler>("XSetErrorHandler"))
        set_error_handler(on_refused_request);
}

void keep_x11_errors_harmless_from_the_start() {
    // Xlib loaded now, as SDL will load it, and kept loaded: the handler lives in the library.
    if (!dlopen("libX11.so.6", RTLD_NOW)) return;
    keep_x11_errors_harmless();
}

bool watch_x11_connection(SDL_Window* window, bool* lost) {
    SDL_SysWMinfo info;
    if (!x11_window_info(window, info)) return false;
    keep_x11_errors_harmless();
    const auto set_io_handler = xlib_function<SetIOErrorHandler>("XSetIOErrorHandler");
    const auto set_exit_handler = xlib_function<SetIOErrorExitHandler>("XSetIOErrorExitHandler");
    if (!set_io_handler || !set_exit_handler) return false;
    set_io_handler(quiet_io_error);
    set_exit_handler(info.info.x11.display, on_connection_lost, lost);
    return true;
}

void watch_x11_window(SDL_Window* window, bool* gone) {
    SDL_SysWMinfo info;
    if (!x11_window_info(window, info)) return;
    watched_window = info.info.x11.window;
    window_gone = gone;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool x11_window_destroyed(const SDL_Event& event) {
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    return x.type == DestroyNotify && x.xdestroywindow.window == watched_window;
}

void check_x11_window(SDL_Window* window) {
    SDL_SysWMinfo info;
    const auto get_attributes = xlib_function<GetWindowAttributes>("XGetWindowAttributes");
    if (!window_gone || !get_attributes || !x11_window_info(window, info)) return;
    keep_x11_errors_harmless();
    // A round trip: refused with BadWindow, it sets the flag.
    XWindowAttributes attributes{};
    get_attributes(info.info.x11.display, info.info.x11.window, &attributes);
}

void forget_x11_window() {
    window_gone = nullptr;
    window_closing = watched_window != 0;
}

#else

// A window of another system (Windows') has no X connection to watch.
void keep_x11_errors_harmless_from_the_start() {}
void keep_x11_errors_harmless() {}
bool watch_x11_connection(SDL_Window*, bool*) { return false; }
void watch_x11_window(SDL_Window*, bool*) {}
bool x11_window_destroyed(const SDL_Event&) { return false; }
void check_x11_window(SDL_Window*) {}
void forget_x11_window() {}

#endif
