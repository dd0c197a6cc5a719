// The play-loop state that the game loop keeps beside the record, and the outcome of the run.
#pragma once

#include <cstdint>

struct PlayState {
    int16_t year = 0;         // 2000 once the setup is done, +1 after every day 359
    int16_t day = 0;          // 0..359, twelve months of 30 days
    int16_t tick = 0;         // pass of the tick loop within the day
    int16_t cursor = 0;       // index (not rank) of the company under the cursor
    int16_t chart_scale = 0;  // price units per chart pixel; 50 at the start
    int16_t winner = -1;      // the investor who won, or -1

    // Past the title and help screens: the setup sets the year only then.
    bool in_play() const { return year != 0; }
    // An investor won: the winner's box was shown.
    bool won() const { return winner >= 0; }
};
