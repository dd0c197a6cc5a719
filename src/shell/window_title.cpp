#include "shell/window_title.h"

#include <cstdio>

#include "state/calendar.h"

void format_window_title(char* out, size_t size, const PlayStatus& status, bool paused,
                         unsigned passes_per_second, bool utf8) {
    if (size == 0) return;
    const char* const kDash = utf8 ? " \xE2\x80\x93 " : " - ";
    if (paused) {
        std::snprintf(out, size, "porssipeli%stauko", kDash);
        return;
    }
    if (!status.in_play || status.ticks_per_day <= 0) {
        std::snprintf(out, size, "porssipeli");
        return;
    }
    // Tenths of a game day a second, rounded to the nearest.
    const long tenths = (10L * static_cast<long>(passes_per_second) + status.ticks_per_day / 2) /
                        status.ticks_per_day;
    char date[kDateTextSize];
    write_date(date, date_of(status.day, status.year));
    std::snprintf(out, size, "porssipeli%s%ld,%ld pv/s%s%s", kDash, tenths / 10, tenths % 10, kDash,
                  date);
}
