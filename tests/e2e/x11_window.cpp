// What the tests need of an X server beyond xdotool, for the windows of a given name:
//   x11_window close NAME       sends WM_DELETE_WINDOW, as a window manager's close button does
//                               (xdotool cannot, and Xvfb runs no window manager);
//   x11_window grab NAME FILE   writes the window's pixels to FILE as a binary PPM.
// Exit status 0 when it was done, 1 when no such window was found, 2 on a usage or X error.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The windows of that name under root, depth first.
void find_named(Display* display, Window window, const char* name, std::vector<Window>& found) {
    char* window_name = nullptr;
    if (XFetchName(display, window, &window_name) && window_name) {
        if (std::strcmp(window_name, name) == 0) found.push_back(window);
        XFree(window_name);
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) find_named(display, children[i], name, found);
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

}  // namespace

int main(int argc, char** argv) {
    const bool close = argc == 3 && std::strcmp(argv[1], "close") == 0;
    const bool grab = argc == 4 && std::strcmp(argv[1], "grab") == 0;
    if (!close && !grab) {
        std::fprintf(stderr, "usage: x11_window close NAME | x11_window grab NAME FILE\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11_window: cannot open the display\n");
        return 2;
    }
    std::vector<Window> windows;
    find_named(display, DefaultRootWindow(display), argv[2], windows);
    const int status =
        close ? close_windows(display, windows) : grab_window(display, windows, argv[3]);
    XCloseDisplay(display);
    return status;
}
