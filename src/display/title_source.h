// A window's title: a text written by whoever runs the window (the shell, which knows the game),
// from the few facts that only the window has. The display knows no game.
#pragma once

#include <cstddef>

// Room for the longest title, its end included.
inline constexpr size_t kWindowTitleSize = 96;

// What the window knows that a title may show.
struct WindowFacts {
    bool paused = false;             // held by the Pause key
    unsigned passes_per_second = 0;  // the pace of the tick loop
    bool utf8 = false;               // the window system takes UTF-8 titles
};

class WindowTitleSource {
  public:
    virtual ~WindowTitleSource() = default;
    // Writes the title into out (at most size bytes with its end) without allocating.
    virtual void write_title(char* out, size_t size, const WindowFacts& facts) const = 0;
};
