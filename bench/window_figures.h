// The game in a window under an Xvfb of its own (1920x1080x24, --scale 2): the game process's
// and Xvfb's shares of a core (utime + stime from /proc) in play at the start speed and at the
// fastest, watching a record at 64 times the pace, waiting on the title screen and hidden; presents
// and passes a second; and the time from launch to the first frame, in the window and headless.
#pragma once

#include <string>

struct PlayFigures {
    bool ok = false;
    double game_cpu = 0, xvfb_cpu = 0;  // percent of one core
    double presents_per_second = 0, passes_per_second = 0;
    double refresh_hz = 0;
    std::string way;  // how the window presented: surface or renderer
};

struct WindowFigures {
    std::string missing;  // why the window was not measured; empty when it was
    double seconds = 0;   // how long each play run was measured
    PlayFigures start_speed, fastest;
    // A watch (--watch) of a start-speed record at 64 times the game's pace: its passes a second
    // are the ones it shows, one in 64 of the game's.
    PlayFigures watch_64x;
    double title_cpu = -1, hidden_cpu = -1;  // percent of one core
    double title_presents = -1;              // in 13 s on the title screen, which stands still
    double startup_window_ms = -1, startup_headless_ms = -1;
};

// Measures each play run over `seconds` (after a few seconds of warming up).
WindowFigures measure_window(const std::string& binary, double seconds);
