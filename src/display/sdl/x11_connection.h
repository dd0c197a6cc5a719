// The X connection under the window. Xlib ends the whole process when its connection to the X
// server is lost; where the window runs on X11 and Xlib lets a program take that ending over
// (libX11 1.7 and later), a lost connection instead sets a flag, so that the run ends as a close
// does, its files and farewell written. A request the X server refuses, which Xlib would also
// end the process for, is said once on stderr and the game goes on. A window destroyed by
// another program ends the run as a close does; closing it again would wait for events that
// never come.
#pragma once

struct SDL_Window;
union SDL_Event;

// Watches the window's X connection: *lost becomes true when it is gone (and a line on stderr
// says so). False when the window is not on X11 or Xlib offers no such hook.
bool watch_x11_connection(SDL_Window* window, bool* lost);
// Makes a refused X request harmless before SDL opens its X connections. SDL keeps the handler it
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
// The window is being closed: a request refused for it as unknown from now on sets no flag, and
// no request refused from now on is said (what SDL sends as it closes the window belongs to it).
void forget_x11_window();
