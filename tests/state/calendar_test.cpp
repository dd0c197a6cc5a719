// The calendar: the day of a year as a date of twelve months of 30 days, and its text.
#include "state/calendar.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

TEST(Calendar, DaysOfTheYearAreDatesOfThirtyDayMonths) {
    struct Case {
        int day_of_year, year;
        const char* text;
    };
    const Case cases[] = {
        {0, 2000, "1.1.2000"},     {29, 2000, "30.1.2000"},   {30, 2000, "1.2.2000"},
        {146, 2010, "27.5.2010"},  {329, 2001, "30.11.2001"}, {330, 2001, "1.12.2001"},
        {359, 2001, "30.12.2001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day_of_year);
        char text[kDateTextSize];
        const char* end = write_date(text, date_of(c.day_of_year, c.year));
        EXPECT_EQ(std::string(text), c.text);
        EXPECT_EQ(end, text + std::string(c.text).size());
    }
    EXPECT_EQ(kDaysPerYear, 360);
}

TEST(Calendar, AnyDateTextFitsItsRoom) {
    // A record forced to the edges still writes its date within the room, with its end.
    char text[kDateTextSize];
    const Date widest{INT_MIN, INT_MIN, INT_MIN};
    write_date(text, widest);
    EXPECT_EQ(std::string(text), "-2147483648.-2147483648.-2147483648");
}

}  // namespace
