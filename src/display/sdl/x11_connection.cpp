#include "display/sdl/x11_connection.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <string>

#if defined(SDL_VIDEO_DRIVER_X11)

#include <dlfcn.h>

namespace {

// The writer of the connection's lines, and the run's ending where it cannot end by itself.
TellLine teller = nullptr;
void (*end_run)() = nullptr;
// The connection is watched (its loss sets *lost_flag), and SDL waits in a loop for the server.
bool* lost_flag = nullptr;
int waits_on_server = 0;

// The window being watched for its destruction by another program, and its flag; closing, no
// refused request is said.
unsigned long watched_window = 0;
bool* window_gone = nullptr;
bool window_closing = false;

// Xlib's own handler prints a line of its own (ending in \r\n); ours says it once, plainly. Before
// the connection is watched, Xlib would end the process next (status 1, the run's files
// unwritten); inside a wait of SDL's for the server, SDL would wait for good: the run ends here.
int on_lost_io(Display*) {
    static bool said = false;
    if (!said) tell_line(teller, "the connection to the display was lost; the game ends");
    said = true;
    if (end_run && (!lost_flag || waits_on_server > 0)) end_run();
    return 0;
}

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
        tell_line(teller, "the display refused a request (X error " +
                              std::to_string(static_cast<int>(event->error_code)) +
                              "); the game goes on");
    said = true;
    return 0;
}

// After the IO handler: the run ends as a close does.
void on_connection_lost(Display*, void* lost) { *static_cast<bool*>(lost) = true; }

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
using Sync = int (*)(Display*, Bool);

// The window's X connection and id; false when it is not on X11.
bool x11_window_info(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

}  // namespace

void tell_x11_lines_by(TellLine tell) { teller = tell; }

void end_run_at_lost_x11_by(void (*end)()) { end_run = end; }

X11ServerWait::X11ServerWait() { ++waits_on_server; }
X11ServerWait::~X11ServerWait() { --waits_on_server; }

void keep_x11_errors_harmless() {
    if (const auto set_error_handler = xlib_function<SetErrorHandler>("XSetErrorHandler"))
        set_error_handler(on_refused_request);
}

void keep_x11_errors_harmless_from_the_start() {
    // Xlib loaded now, as SDL will load it, and kept loaded: the handlers live in the library.
    if (!dlopen("libX11.so.6", RTLD_NOW)) return;
    keep_x11_errors_harmless();
    if (const auto set_io_handler = xlib_function<SetIOErrorHandler>("XSetIOErrorHandler"))
        set_io_handler(on_lost_io);
}

bool watch_x11_connection(SDL_Window* window, bool* lost) {
    SDL_SysWMinfo info;
    if (!x11_window_info(window, info)) return false;
    keep_x11_errors_harmless();
    const auto set_io_handler = xlib_function<SetIOErrorHandler>("XSetIOErrorHandler");
    const auto set_exit_handler = xlib_function<SetIOErrorExitHandler>("XSetIOErrorExitHandler");
    if (!set_io_handler || !set_exit_handler) return false;
    set_io_handler(on_lost_io);
    set_exit_handler(info.info.x11.display, on_connection_lost, lost);
    lost_flag = lost;
    return true;
}

void check_x11_connection(SDL_Window* window) {
    SDL_SysWMinfo info;
    const auto sync = xlib_function<Sync>("XSync");
    if (!lost_flag || *lost_flag || !sync || !x11_window_info(window, info)) return;
    sync(info.info.x11.display, False);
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

void closing_x11_window() { window_closing = true; }

void forget_x11_window() {
    window_gone = nullptr;
    window_closing = watched_window != 0;
}

#else

// A window of another system (Windows') has no X connection to watch.
void tell_x11_lines_by(TellLine) {}
void end_run_at_lost_x11_by(void (*)()) {}
X11ServerWait::X11ServerWait() {}
X11ServerWait::~X11ServerWait() {}
void check_x11_connection(SDL_Window*) {}
void closing_x11_window() {}
void keep_x11_errors_harmless_from_the_start() {}
void keep_x11_errors_harmless() {}
bool watch_x11_connection(SDL_Window*, bool*) { return false; }
void watch_x11_window(SDL_Window*, bool*) {}
bool x11_window_destroyed(const SDL_Event&) { return false; }
void check_x11_window(SDL_Window*) {}
void forget_x11_window() {}

#endif
