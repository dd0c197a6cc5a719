// The cost of the tick, headless: the floor (the two clock-hand strokes into a bare byte array),
// single ticks of each kind, and whole years, measured with Google Benchmark in one run.
#pragma once

struct TickFigures {
    double floor_ns = 0;         // the two hand strokes of one tick, nothing else
    double idle_ns = 0;          // a tick in which nothing but the hand changes
    double trade_ns = 0;         // a tick that buys or sells a share
    double cursor_ns = 0;        // a tick that moves the cursor
    double day_start_ns = 0;     // a day start with the first tick of the day
    double year_start_ns = 0;    // per tick, over a whole year at the start speed (3450 a day)
    double year_fastest_ns = 0;  // per tick, over a whole year at the fastest (50 a day)
    double setup_ms = 0;         // the world setup, title screens included
};

// Runs the benchmarks (each repeated, the fastest repetition kept); argv as given to main, for
// Google Benchmark's own options.
TickFigures measure_ticks(int argc, char** argv);
