/*
 * Writes window titles into the caller's buffer with bounded prints, so a long title is cut at the
 * buffer's end. Each function first writes a terminated base, then appends parts at the end found
 * by strlen, so the order of the calls is the order in the title.
 */
#include "shell/window_title.h"

#include <cstdio>
#include <cstring>

#include "state/calendar.h"

namespace {

// The tables below fill these fields by position, so a new or moved field must change in both.
struct TitleWords {
    const char* paused;
    const char* days_a_second;
    const char* decimal_point;
    const char* unsaved;
    const char* watching;
    const char* end;
};

constexpr TitleWords kFinnishTitle{"tauko", "pv/s", ",", "ei tallennusta", "katselu", "loppu"};
constexpr TitleWords kEnglishTitle{"paused", "days/s", ".", "not saved", "watching", "end"};

}  // namespace

void format_window_title(char* out, size_t size, const PlayStatus& status, bool paused,
                         unsigned passes_per_second, bool utf8, const char* hint) {
    // Without room for even the end byte, the strlen calls below would read an unterminated
    // buffer.
    if (size == 0) return;
    const char* const kDash = utf8 ? " \xE2\x80\x93 " : " - ";
    const TitleWords& words = in_language(status.language, kFinnishTitle, kEnglishTitle);
    char date[kDateTextSize];
    // Day 70 of 2001 gives 11.3.2001: 70 % 30 + 1 and 70 / 30 + 1.
    write_date(date, date_of(status.day, status.year));
    // The order decides: a pause hides speed and date even before play begins. The next test also
    // keeps a zero ticks_per_day out of the division.
    if (paused) {
        std::snprintf(out, size, "porssipeli%s%s", kDash, words.paused);
    } else if (!status.in_play || status.ticks_per_day <= 0) {
        std::snprintf(out, size, "porssipeli");
    } else if (status.won) {
        std::snprintf(out, size, "porssipeli%s%s", kDash, date);
    } else {
        // Tenths of a game day a second, rounded to the nearest.
        const long tenths =
            (10L * static_cast<long>(passes_per_second) + status.ticks_per_day / 2) /
            status.ticks_per_day;
        // At 5000 passes and 3450 ticks a day, (50000 + 1725) / 3450 is 14, shown as 1,4 or 1.4.
        std::snprintf(out, size, "porssipeli%s%ld%s%ld %s%s%s", kDash, tenths / 10,
                      words.decimal_point, tenths % 10, words.days_a_second, kDash, date);
    }
    // The warning, then the hint, after any title.
    if (status.unsaved) {
        // used stays below size, so a full buffer leaves one byte, which takes just the end.
        const size_t used = std::strlen(out);
        std::snprintf(out + used, size - used, "%s%s", kDash, words.unsaved);
    }
    if (hint) {
        const size_t used = std::strlen(out);
        std::snprintf(out + used, size - used, "%s%s", kDash, hint);
    }
}

void format_watch_title(char* out, size_t size, const WatchStatus& status, bool utf8) {
    if (size == 0) return;
    const char* const kDash = utf8 ? " \xE2\x80\x93 " : " - ";
    const TitleWords& words = in_language(status.language, kFinnishTitle, kEnglishTitle);
    std::snprintf(out, size, "porssipeli%s%s %ux", kDash, words.watching, status.speed);
    const auto append = [&](const char* part) {
        const size_t used = std::strlen(out);
        std::snprintf(out + used, size - used, "%s%s", kDash, part);
    };
    // The end wins over a pause, so the two words never appear together.
    if (status.ended)
        append(words.end);
    else if (status.paused)
        append(words.paused);
    if (status.in_play) {
        char date[kDateTextSize];
        write_date(date, date_of(status.day, status.year));
        append(date);
    }
}
