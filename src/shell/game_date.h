// The game's day as the clock shows it, for what the shell writes outside the picture (the
// window's title, the refusal of a won game).
#pragma once

#include "state/calendar.h"
#include "state/play_state.h"

struct GameDay {
    int day = 0;  // 0..359 of the year
    int year = 0;
};

// The day in play; once a day's start has found the winner, that day's date was never drawn and
// the clock still shows the day before (the last day played).
inline GameDay day_on_screen(const PlayState& play) {
    if (!play.won() || (play.day == 0 && play.year <= 2000)) return {play.day, play.year};
    if (play.day == 0) return {kDaysPerYear - 1, play.year - 1};
    return {play.day - 1, play.year};
}
