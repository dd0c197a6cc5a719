// The window's way as the player left it (the picture's way, fullscreen, the size out of
// fullscreen): handed by the window to whoever keeps it between starts, when F10 or F11 changed
// it and when the window closes. The display keeps nothing itself.
#pragma once

struct WindowWay {
    bool fill = false;        // the picture fills the window (F10), rather than whole pixels
    bool fullscreen = false;  // F11
    int w = 0, h = 0;         // the window's size out of fullscreen
    bool operator==(const WindowWay&) const = default;
};

class WindowWayKeeper {
  public:
    virtual ~WindowWayKeeper() = default;
    virtual void keep(const WindowWay& way) const = 0;
};
