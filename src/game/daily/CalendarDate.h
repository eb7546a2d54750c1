// Calendar dates as the daily board counts them: a day number (days since 1970-01-01, in the
// proleptic Gregorian calendar), its year-month-day and its "YYYY-MM-DD" text. Plain functions,
// so the desktop and the page count days the same way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace daily {

struct CalendarDate {
    std::int32_t year = 1970;
    std::int32_t month = 1; // 1..12
    std::int32_t day = 1;   // 1..31
};

std::int32_t dayNumber(CalendarDate date);
CalendarDate dateOf(std::int32_t dayNumber);

// "2027-01-03"; none for anything that is not a real date of the years 1970..9999.
std::optional<std::int32_t> parseDay(std::string_view text);
std::string dayText(std::int32_t dayNumber);

// The player's own calendar day now, by the system clock and its time zone.
std::int32_t localToday();

} // namespace daily
