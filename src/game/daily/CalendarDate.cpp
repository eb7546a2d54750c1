/*
 * Converts between a year-month-day and a single day number by integer arithmetic over 400-year
 * eras of 146097 days, and reads and writes the text form. dayNumber and dateOf undo each other,
 * sharing the shift of 719468 that puts 1970-01-01 at zero. parseDay checks a date before counting
 * it, and localToday feeds the local clock's date through the same count.
 */
#include "daily/CalendarDate.h"

#include "runtime/StrictNumber.h"

#include <cstdio>
#include <ctime>

namespace daily {

namespace {

bool leapYear(std::int32_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

std::int32_t daysInMonth(std::int32_t y, std::int32_t m) {
    constexpr std::int32_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leapYear(y) ? 29 : days[m - 1];
}

} // namespace

// The days-from-civil count: years start in March, so the leap day ends a year.
std::int32_t dayNumber(CalendarDate date) {
    const std::int32_t y = date.month <= 2 ? date.year - 1 : date.year;
    // Division truncates toward zero, so negative years are shifted first: y = -1 gives -400 /
    // 400, era -1, and yearOfEra stays within 0 to 399.
    const std::int32_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int32_t yearOfEra = y - era * 400;
    const std::int32_t dayOfYear =
        (153 * (date.month > 2 ? date.month - 3 : date.month + 9) + 2) / 5 + date.day - 1;
    const std::int32_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CalendarDate dateOf(std::int32_t dayNumber) {
    const std::int32_t z = dayNumber + 719468;
    const std::int32_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int32_t dayOfEra = z - era * 146097;
    // Takes the leap days out before dividing by 365: the era's last day, 146096, becomes 146096 -
    // 100 + 4 - 1 = 145999, which is year 399 and not 400.
    const std::int32_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int32_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int32_t mp = (5 * dayOfYear + 2) / 153;
    const std::int32_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const std::int32_t month = mp < 10 ? mp + 3 : mp - 9;
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

std::optional<std::int32_t> parseDay(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    CalendarDate date;
    // The month is checked before daysInMonth uses it as an index; the last test turns away
    // 2027-02-29.
    if (!rt::parseWholeNumber(text.substr(0, 4), 1970, 9999, date.year) ||
        !rt::parseWholeNumber(text.substr(5, 2), 1, 12, date.month) ||
        !rt::parseWholeNumber(text.substr(8, 2), 1, 31, date.day) ||
        date.day > daysInMonth(date.year, date.month)) {
        return std::nullopt;
    }
    return dayNumber(date);
}

std::string dayText(std::int32_t day) {
    const CalendarDate date = dateOf(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(date.year),
                  static_cast<int>(date.month), static_cast<int>(date.day));
    return text;
}

std::int32_t localToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) {
        return static_cast<std::int32_t>(now / 86400);
    }
    return dayNumber({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
}

} // namespace daily
