// The game's calendar: years of twelve months of 30 days, a date written "D.M.YYYY" as the clock
// shows it.
#pragma once

#include <charconv>
#include <cstddef>

inline constexpr int kDaysPerMonth = 30;
inline constexpr int kMonthsPerYear = 12;
inline constexpr int kDaysPerYear = kDaysPerMonth * kMonthsPerYear;

struct Date {
    int day = 1;    // 1..30
    int month = 1;  // 1..12
    int year = 0;
};

// The date of day 0..359 of a year.
constexpr Date date_of(int day_of_year, int year) {
    return {day_of_year % kDaysPerMonth + 1, day_of_year / kDaysPerMonth + 1, year};
}

// Room for any date text, its end included: three ints of up to 11 characters and two points.
inline constexpr size_t kDateTextSize = 40;

// Writes "D.M.YYYY" and its end into out, which has room for kDateTextSize bytes; returns the
// text's end.
inline char* write_date(char* out, const Date& date) {
    char* const end = out + kDateTextSize - 1;
    char* p = std::to_chars(out, end, date.day).ptr;
    *p++ = '.';
    p = std::to_chars(p, end, date.month).ptr;
    *p++ = '.';
    p = std::to_chars(p, end, date.year).ptr;
    *p = '\0';
    return p;
}
