// Asks every window of the given name to close, as a window manager's close button does: a
// WM_DELETE_WINDOW message. (xdotool cannot send one, and Xvfb runs no window manager.)
// Usage: close_window NAME. Exit status 0 when a window got the message, 1 when none was found.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>

namespace {

int close_named(Display* display, Window window, const char* name, Atom protocols, Atom close) {
    int sent = 0;
    char* window_name = nullptr;
    if (XFetchName(display, window, &window_name) && window_name) {
        if (std::strcmp(window_name, name) == 0) {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = protocols;
            event.xclient.format = 32;
            event.xclient.data.l[0] = static_cast<long>(close);
            event.xclient.data.l[1] = CurrentTime;
            if (XSendEvent(display, window, False, NoEventMask, &event)) ++sent;
        }
        XFree(window_name);
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i)
            sent += close_named(display, children[i], name, protocols, close);
        if (children) XFree(children);
    }
    return sent;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: close_window NAME\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "close_window: cannot open the display\n");
        return 2;
    }
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom close = XInternAtom(display, "WM_DELETE_WINDOW", False);
    const int sent = close_named(display, DefaultRootWindow(display), argv[1], protocols, close);
    XSync(display, False);
    XCloseDisplay(display);
    return sent > 0 ? 0 : 1;
}
