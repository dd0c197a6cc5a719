// A request that the X server refuses never ends the game, not even one that comes back while SDL
// closes its connections (SDL's wake-up sent to a window that the game just closed): SDL puts back
// the error handler it found when it opened them, and that handler must be the game's.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include "display/sdl/x11_connection.h"
#include "support/x_server.h"

// Xlib's names (None, Bool, Status) are macros: it comes after what it would break.
#include <SDL.h>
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

}  // namespace
