// The X connection under the window. Xlib ends the whole process when its connection to the X
// server is lost; where the window runs on X11 and Xlib lets a program take that ending over
// (libX11 1.7 and later), a lost connection instead sets a flag, so that the run ends as a close
// does, its files and farewell written. A request the X server refuses, which Xlib would also
// end the process for, is said once on stderr and the game goes on.
#pragma once

struct SDL_Window;

// Watches the window's X connection: *lost becomes true when it is gone (and a line on stderr
// says so). False when the window is not on X11 or Xlib offers no such hook.
bool watch_x11_connection(SDL_Window* window, bool* lost);
// Makes a refused X request harmless (again): called before the window is closed, since what SDL
// sends while it closes may name a window already gone.
void keep_x11_errors_harmless();
