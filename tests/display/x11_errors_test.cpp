// A request that the X server refuses never ends the game, not even one that comes back while SDL
// closes its connections (SDL's wake-up sent to a window that the game just closed): SDL puts back
// the error handler it found when it opened them, and that handler must be the game's. Its line
// goes through the writer handed in, and none comes once the window is being closed. A lost
// connection sets the window's flag where the run can end by itself, and calls the run's ending
// where it cannot: before the connection is watched, and inside one of SDL's waits.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "display/sdl/x11_connection.h"
#include "support/x_server.h"

// Xlib's names (None, Bool, Status) are macros: it comes after what it would break.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

// Sends an event to a window that does not exist and waits for the server's answer.
void send_a_refused_request() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) _exit(3);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.format = 32;
    XSendEvent(display, 0x1fffff, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
}

TEST(X11Errors, ARequestRefusedAfterSdlClosedItsConnectionsIsSaidOnceAndTheGameGoesOn) {
    XServer server("640x480x24");
    if (server.display().empty()) GTEST_SKIP() << "no Xvfb";
    EXPECT_EXIT(
        {
            setenv("DISPLAY", server.display().c_str(), 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            keep_x11_errors_harmless_from_the_start();
            if (SDL_Init(SDL_INIT_VIDEO) != 0) _exit(4);
            SDL_Quit();
            send_a_refused_request();
            // Out at once: the leak check would report what SDL's libraries keep to the end.
            _exit(0);
        },
        testing::ExitedWithCode(0),
        "^porssipeli: the display refused a request \\(X error 3\\); the game goes on\n$");
}

// Asks for the geometry of a drawable from a connection of the test's own, and waits for the
// server's answer: BadDrawable where it is gone.
void ask_geometry(unsigned long drawable) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) _exit(3);
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(display, drawable, &root, &x, &y, &width, &height, &border, &depth);
    XSync(display, False);
    XCloseDisplay(display);
}

// A request refused for the game's own window, as a window or as a drawable to draw on, says
// nothing: the window is gone (its flag set), or the game is closing it, when a refused request
// of any kind belongs to that close.
TEST(X11Errors, ARequestRefusedForTheWindowBeingClosedSaysNothing) {
    XServer server("640x480x24");
    if (server.display().empty()) GTEST_SKIP() << "no Xvfb";
    for (const bool closing : {false, true}) {
        SCOPED_TRACE(closing);
        EXPECT_EXIT(
            {
                setenv("DISPLAY", server.display().c_str(), 1);
                setenv("SDL_VIDEODRIVER", "x11", 1);
                keep_x11_errors_harmless_from_the_start();
                if (SDL_Init(SDL_INIT_VIDEO) != 0) _exit(4);
                SDL_Window* window = SDL_CreateWindow("x", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
                if (!window) _exit(5);
                SDL_SysWMinfo info;
                SDL_VERSION(&info.version);
                if (!SDL_GetWindowWMInfo(window, &info)) _exit(6);
                const unsigned long id = info.info.x11.window;
                bool gone = false;
                watch_x11_window(window, &gone);
                if (closing) forget_x11_window();
                keep_x11_errors_harmless();
                // Destroyed behind SDL's back: the drawable is unknown from now on.
                Display* other = XOpenDisplay(nullptr);
                if (!other) _exit(7);
                XDestroyWindow(other, id);
                XSync(other, False);
                XCloseDisplay(other);
                ask_geometry(id);
                if (closing) send_a_refused_request();
                _exit(gone == !closing ? 0 : 8);
            },
            testing::ExitedWithCode(0), "^$");
    }
}

void tell_to_stderr(const std::string& what) { std::fprintf(stderr, "told: %s\n", what.c_str()); }

[[noreturn]] void the_runs_ending() {
    std::fputs("the run's ending\n", stderr);
    _exit(7);
}

TEST(X11Errors, ARefusedRequestIsToldThroughTheWriterAndNotAtAllOnceTheWindowCloses) {
    XServer server("640x480x24");
    if (server.display().empty()) GTEST_SKIP() << "no Xvfb";
    for (const bool closing : {false, true}) {
        SCOPED_TRACE(closing ? "closing" : "open");
        EXPECT_EXIT(
            {
                setenv("DISPLAY", server.display().c_str(), 1);
                tell_x11_lines_by(tell_to_stderr);
                keep_x11_errors_harmless_from_the_start();
                if (closing) closing_x11_window();
                send_a_refused_request();
                _exit(0);
            },
            testing::ExitedWithCode(0),
            closing ? "^$"
                    : "^told: the display refused a request \\(X error 3\\); the game goes on\n$");
    }
}

// Where the connection is lost: while SDL connects (not watched yet), with the window watched,
// and inside a wait of SDL's for the server.
enum class LostAt { connecting, watched, in_a_wait };

TEST(X11Errors, ALostConnectionEndsTheRunWhereItCannotComeBack) {
    struct Case {
        LostAt at;
        int status;
        bool ended;  // by the run's ending
    };
    const Case cases[] = {
        {LostAt::connecting, 7, true},
        {LostAt::watched, 0, false},  // the flag is set and the run goes on to end itself
        {LostAt::in_a_wait, 7, true},
    };
    const std::string told = "told: the connection to the display was lost; the game ends\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.at));
        XServer server("640x480x24");
        if (server.display().empty()) GTEST_SKIP() << "no Xvfb";
        const pid_t server_pid = server.pid();
        EXPECT_EXIT(
            {
                setenv("DISPLAY", server.display().c_str(), 1);
                setenv("SDL_VIDEODRIVER", "x11", 1);
                tell_x11_lines_by(tell_to_stderr);
                end_run_at_lost_x11_by(the_runs_ending);
                keep_x11_errors_harmless_from_the_start();
                if (c.at == LostAt::connecting) {
                    Display* display = XOpenDisplay(nullptr);
                    if (!display) _exit(3);
                    kill(server_pid, SIGTERM);
                    XSync(display, False);  // only the server's end answers it
                    _exit(4);
                }
                if (SDL_Init(SDL_INIT_VIDEO) != 0) _exit(3);
                SDL_Window* window = SDL_CreateWindow("t", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
                bool lost = false;
                if (!window || !watch_x11_connection(window, &lost)) _exit(3);
                kill(server_pid, SIGTERM);
                {
                    const auto wait =
                        c.at == LostAt::in_a_wait ? std::make_unique<X11ServerWait>() : nullptr;
                    check_x11_connection(window);
                }
                _exit(lost ? 0 : 5);
            },
            testing::ExitedWithCode(c.status),
            "^" + told + (c.ended ? "the run's ending\n" : "") + "$");
    }
}

}  // namespace
