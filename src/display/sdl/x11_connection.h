// The X connection under the window. Xlib ends the whole process when its connection to the X
// server is lost; where the window runs on X11 and Xlib lets a program take that ending over
// (libX11 1.7 and later), a lost connection instead sets a flag, so that the run ends as a close
// does, its files and farewell written. Where the run cannot come back to end itself (the loss
// comes before the connection is watched, or inside one of SDL's waits for the server, which a
// lost connection never ends), the run's own ending is called at once. A request the X server
// refuses, which Xlib would also end the process for, is said once and the game goes on; once
// the window is being closed, nothing is said. A window destroyed by another program ends the
// run as a close does; closing it again would wait for events that never come. The lines go
// through the writer handed in (display/tell_line.h).
#pragma once

#include "display/tell_line.h"

struct SDL_Window;
union SDL_Event;

// The writer of the connection's lines, set once before the window opens; none: stderr.
void tell_x11_lines_by(TellLine tell);
// The run's ending for a lost connection it cannot come back from: writes what the run leaves
// and ends the process; it never returns. None: Xlib's own ending (status 1) or SDL's wait.
void end_run_at_lost_x11_by(void (*end)());
// While one lives, SDL waits for the server in a loop: a lost connection ends the run there.
class X11ServerWait {
  public:
    X11ServerWait();
    ~X11ServerWait();
    X11ServerWait(const X11ServerWait&) = delete;
    X11ServerWait& operator=(const X11ServerWait&) = delete;
};

// Watches the window's X connection: *lost becomes true when it is gone (and a line on stderr
// says so). False when the window is not on X11 or Xlib offers no such hook.
bool watch_x11_connection(SDL_Window* window, bool* lost);
// Asks the watched connection for a round trip: a connection lost by now sets its flag now.
void check_x11_connection(SDL_Window* window);
// Makes a refused X request harmless, and a lost connection the run's to end, before SDL opens
// its X connections. SDL keeps the handler it
// finds and puts it back as it closes them, when a request still on its way can come back
// refused: SDL's wake-up for an event that came while the game waited, sent to the window as it
// closed. Xlib's own handler would end the process there, its files unwritten.
void keep_x11_errors_harmless_from_the_start();
// Makes a refused X request harmless (again): called before the window is closed, since what SDL
// sends while it closes may name a window already gone.
void keep_x11_errors_harmless();
// Watches the window for its destruction by another program, which SDL says nothing of: *gone
// becomes true when its DestroyNotify comes (x11_window_destroyed tells it among SDL's events,
// SDL_SYSWMEVENT, asked for here) or when the server refuses a request for the window as unknown.
void watch_x11_window(SDL_Window* window, bool* gone);
bool x11_window_destroyed(const SDL_Event& event);
// Asks the server about the window once, so that *gone is sure before the window is closed.
void check_x11_window(SDL_Window* window);
// The run is ending: a refused request is said no more.
void closing_x11_window();
// The window is being closed: a request refused for it as unknown from now on sets no flag, and
// no request refused from now on is said (what SDL sends as it closes the window belongs to it).
void forget_x11_window();
