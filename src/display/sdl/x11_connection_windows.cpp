#include "display/sdl/x11_connection.h"

// Windows' window has no X connection to watch.
void keep_x11_errors_harmless_from_the_start() {}
void keep_x11_errors_harmless() {}
bool watch_x11_connection(SDL_Window*, bool*) { return false; }
void watch_x11_window(SDL_Window*, bool*) {}
bool x11_window_destroyed(const SDL_Event&) { return false; }
void check_x11_window(SDL_Window*) {}
void forget_x11_window() {}
