// The window's title: the state of the game outside the picture, "porssipeli – 1,0 pv/s
// – 12.3.2001" in play (the speed in game days a second, the date) and "porssipeli – tauko" while
// paused; in the winner box just the date; "– ei tallennusta" after any of them once the game's
// record can no longer be written. The window knows no game: the shell writes its title from the
// game's record and the window's facts (display/title_source.h).
#pragma once

#include <cstddef>

#include "display/title_source.h"
#include "state/language.h"

struct PlayStatus {
    bool in_play = false;  // false before play begins (the title and help screens)
    int ticks_per_day = 0;
    int day = 0;  // 0..359, twelve months of 30 days
    int year = 0;
    bool won = false;      // the winner box is up: no speed to show
    bool unsaved = false;  // the record of the game stopped being written
    // The title's words: Finnish ("tauko", "pv/s") unless English is chosen ("paused", "days/s").
    Language language = Language::finnish;
};

// Writes the title into out (at most size bytes with its end) without allocating. The speed is
// the pace's passes a second over the ticks of a day, to a tenth. The parts are set apart by an
// en dash where the window system takes UTF-8 titles, else by a hyphen. A hint (a first start's
// "F1: help"), where given, ends every title.
void format_window_title(char* out, size_t size, const PlayStatus& status, bool paused,
                         unsigned passes_per_second, bool utf8, const char* hint = nullptr);

// What the title shows while a record is watched (--watch).
struct WatchStatus {
    bool in_play = false;  // past the title and help screens: a date to show
    int day = 0;
    int year = 0;
    unsigned speed = 1;                     // the watching speed, times the game's own pace
    bool paused = false;                    // by the watch's Space or the window's pause
    bool ended = false;                     // held at the record's end
    Language language = Language::finnish;  // as in PlayStatus
};

// "porssipeli – katselu 4x – 12.3.2001": the watching speed and the date, "– tauko" before the
// date while paused and "– loppu" at the record's end; separated as format_window_title does.
void format_watch_title(char* out, size_t size, const WatchStatus& status, bool utf8);
