// What the tests need of an X server beyond xdotool, for the windows of a given process (by their
// _NET_WM_PID), whatever their titles say:
//   x11_window close PID        sends WM_DELETE_WINDOW, as a window manager's close button does
//                               (xdotool cannot, and Xvfb runs no window manager);
//   x11_window grab PID FILE    writes the window's pixels to FILE as a binary PPM;
//   x11_window hints PID        prints the minimum size of WM_NORMAL_HINTS, "min W H", or "none";
//   x11_window icon PID FILE    writes the window's first icon (_NET_WM_ICON) to FILE as text:
//                               "W H", then one ARGB pixel a line in hex, row by row;
//   x11_window pointer          prints "hidden" when the pointer's image has no visible pixel,
//                               else "shown";
//   x11_window dock HEIGHT      maps a dock along the top of the screen, HEIGHT pixels tall, that
//                               reserves its strip (_NET_WM_STRUT_PARTIAL), prints "docked" and
//                               stays until it is killed or the X server goes;
//   x11_window workarea         prints the first desktop's _NET_WORKAREA, "X Y W H", or "none"
//                               while no window manager has set it.
// Exit status 0 when it was done, 1 when no such window was found, 2 on a usage or X error.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

long window_pid(Display* display, Window window) {
    const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", True);
    if (pid_atom == None) return -1;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data) {
        if (type == XA_CARDINAL && format == 32 && count == 1) pid = *reinterpret_cast<long*>(data);
        XFree(data);
    }
    return pid;
}

// The windows of that process under root, depth first.
void find_by_pid(Display* display, Window window, long pid, std::vector<Window>& found) {
    if (window_pid(display, window) == pid) found.push_back(window);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) find_by_pid(display, children[i], pid, found);
        if (children) XFree(children);
    }
}

bool is_viewable(Display* display, Window window) {
    XWindowAttributes a{};
    return XGetWindowAttributes(display, window, &a) && a.map_state == IsViewable;
}

int close_windows(Display* display, const std::vector<Window>& windows) {
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom close = XInternAtom(display, "WM_DELETE_WINDOW", False);
    int sent = 0;
    for (Window w : windows) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = w;
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(close);
        event.xclient.data.l[1] = CurrentTime;
        sent += XSendEvent(display, w, False, NoEventMask, &event) != 0;
    }
    XSync(display, False);
    return sent > 0 ? 0 : 1;
}

int shift_of(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

int grab_window(Display* display, const std::vector<Window>& windows, const char* path) {
    for (Window w : windows) {
        if (!is_viewable(display, w)) continue;
        XWindowAttributes a{};
        XGetWindowAttributes(display, w, &a);
        XImage* image = XGetImage(display, w, 0, 0, static_cast<unsigned>(a.width),
                                  static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
        if (!image) return 2;
        std::FILE* out = std::fopen(path, "wb");
        if (!out) {
            XDestroyImage(image);
            return 2;
        }
        std::fprintf(out, "P6\n%d %d\n255\n", a.width, a.height);
        const int rs = shift_of(image->red_mask), gs = shift_of(image->green_mask),
                  bs = shift_of(image->blue_mask);
        for (int y = 0; y < a.height; ++y) {
            for (int x = 0; x < a.width; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                const unsigned char rgb[3] = {
                    static_cast<unsigned char>((p & image->red_mask) >> rs),
                    static_cast<unsigned char>((p & image->green_mask) >> gs),
                    static_cast<unsigned char>((p & image->blue_mask) >> bs)};
                std::fwrite(rgb, 1, 3, out);
            }
        }
        XDestroyImage(image);
        return std::fclose(out) == 0 ? 0 : 2;
    }
    return 1;
}

int print_hints(Display* display, const std::vector<Window>& windows) {
    for (Window w : windows) {
        if (!is_viewable(display, w)) continue;
        XSizeHints hints{};
        long supplied = 0;
        if (XGetWMNormalHints(display, w, &hints, &supplied) && (hints.flags & PMinSize))
            std::printf("min %d %d\n", hints.min_width, hints.min_height);
        else
            std::printf("none\n");
        return 0;
    }
    return 1;
}

int write_icon(Display* display, const std::vector<Window>& windows, const char* path) {
    const Atom icon_atom = XInternAtom(display, "_NET_WM_ICON", False);
    for (Window w : windows) {
        if (!is_viewable(display, w)) continue;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, w, icon_atom, 0, 1 << 20, False, XA_CARDINAL, &type,
                               &format, &count, &after, &data) != Success ||
            !data)
            return 1;
        // Format 32 properties come as longs.
        const long* values = reinterpret_cast<const long*>(data);
        int status = 1;
        if (format == 32 && count >= 2) {
            const unsigned long width = static_cast<unsigned long>(values[0]);
            const unsigned long height = static_cast<unsigned long>(values[1]);
            if (count >= 2 + width * height) {
                std::FILE* out = std::fopen(path, "w");
                if (!out) {
                    XFree(data);
                    return 2;
                }
                std::fprintf(out, "%lu %lu\n", width, height);
                for (unsigned long i = 0; i < width * height; ++i)
                    std::fprintf(out, "%08lx\n",
                                 static_cast<unsigned long>(values[2 + i]) & 0xFFFFFFFFul);
                status = std::fclose(out) == 0 ? 0 : 2;
            }
        }
        XFree(data);
        return status;
    }
    return 1;
}

int print_pointer(Display* display) {
    int event_base = 0, error_base = 0;
    if (!XFixesQueryExtension(display, &event_base, &error_base)) return 2;
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (!image) return 2;
    bool visible = false;
    const size_t count = static_cast<size_t>(image->width) * image->height;
    for (size_t i = 0; i < count; ++i) visible |= (image->pixels[i] >> 24) != 0;
    XFree(image);
    std::printf(visible ? "shown\n" : "hidden\n");
    return 0;
}

// A panel's window: the window manager keeps other windows out of its strip and leaves the strip
// out of the work area it announces.
int run_dock(Display* display, int height) {
    const int screen = DefaultScreen(display);
    const int width = DisplayWidth(display, screen);
    const Window root = RootWindow(display, screen);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(display, screen);
    const Window dock = XCreateWindow(display, root, 0, 0, static_cast<unsigned>(width),
                                      static_cast<unsigned>(height), 0, CopyFromParent, InputOutput,
                                      CopyFromParent, CWBackPixel, &attributes);
    const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    const Atom dock_type = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(display, dock, type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dock_type), 1);
    // left, right, top, bottom, then the start and end of each side's strip along its edge.
    const long strut[12] = {0, 0, height, 0, 0, 0, 0, 0, 0, width - 1, 0, 0};
    XChangeProperty(display, dock, XInternAtom(display, "_NET_WM_STRUT_PARTIAL", False),
                    XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(strut),
                    12);
    XChangeProperty(display, dock, XInternAtom(display, "_NET_WM_STRUT", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 4);
    XMapWindow(display, dock);
    XSync(display, False);
    std::printf("docked\n");
    std::fflush(stdout);
    // Xlib ends the program when the connection goes.
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
    }
}

int print_work_area(Display* display) {
    const Atom area = XInternAtom(display, "_NET_WORKAREA", True);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool printed = false;
    if (area != None &&
        XGetWindowProperty(display, DefaultRootWindow(display), area, 0, 4, False, XA_CARDINAL,
                           &type, &format, &count, &after, &data) == Success &&
        data) {
        const long* values = reinterpret_cast<const long*>(data);
        if (format == 32 && count == 4) {
            std::printf("%ld %ld %ld %ld\n", values[0], values[1], values[2], values[3]);
            printed = true;
        }
        XFree(data);
    }
    if (!printed) std::printf("none\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* command = argc >= 2 ? argv[1] : "";
    const bool close = argc == 3 && std::strcmp(command, "close") == 0;
    const bool grab = argc == 4 && std::strcmp(command, "grab") == 0;
    const bool hints = argc == 3 && std::strcmp(command, "hints") == 0;
    const bool icon = argc == 4 && std::strcmp(command, "icon") == 0;
    const bool pointer = argc == 2 && std::strcmp(command, "pointer") == 0;
    const bool dock = argc == 3 && std::strcmp(command, "dock") == 0 && std::atoi(argv[2]) > 0;
    const bool work_area = argc == 2 && std::strcmp(command, "workarea") == 0;
    if (!close && !grab && !hints && !icon && !pointer && !dock && !work_area) {
        std::fprintf(stderr,
                     "usage: x11_window close PID | grab PID FILE | hints PID | icon PID FILE | "
                     "pointer | dock HEIGHT | workarea\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11_window: cannot open the display\n");
        return 2;
    }
    int status = 0;
    if (pointer) {
        status = print_pointer(display);
    } else if (dock) {
        status = run_dock(display, std::atoi(argv[2]));
    } else if (work_area) {
        status = print_work_area(display);
    } else {
        std::vector<Window> windows;
        find_by_pid(display, DefaultRootWindow(display), std::atol(argv[2]), windows);
        status = close  ? close_windows(display, windows)
                 : grab ? grab_window(display, windows, argv[3])
                 : icon ? write_icon(display, windows, argv[3])
                        : print_hints(display, windows);
    }
    XCloseDisplay(display);
    return status;
}
