#include "display/sdl/x11_connection.h"

// Windows' window has no X connection to watch.
void keep_x11_errors_harmless() {}
bool watch_x11_connection(SDL_Window*, bool*) { return false; }
