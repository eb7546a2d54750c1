/*
 * Works out the streak and the day's best and keeps both in the preference store. afterPlay and
 * standing only compute; recordPlay loads the stored values, applies the rule, writes all five
 * keys and saves once. A single best is kept, tagged with its day, so a play on another day
 * replaces it.
 */
#include "daily/DailyStreak.h"

#include "daily/CalendarDate.h"
#include "runtime/GameServices.h"
#include "runtime/PreferenceStore.h"

#include <algorithm>

namespace daily {

Streak afterPlay(Streak before, std::int32_t today) {
    if (!before.played) {
        return {1, today, true};
    }
    if (today <= before.lastDay) {
        return before;
    }
    const std::int32_t missed = today - before.lastDay - 1;
    // The zero floor comes before the one is added, so this play counts for at least 1: length 1,
    // last day 10, today 14 gives 3 missed and max(1 - 3, 0) + 1 = 1.
    return {std::max(before.length - missed, 0) + 1, today, true};
}

std::int32_t standing(Streak streak, std::int32_t today) {
    if (!streak.played || today <= streak.lastDay) {
        return streak.length;
    }
    // Yesterday's play still stands today; each day missed since takes one.
    return std::max(streak.length - (today - streak.lastDay - 1), 0);
}

Streak storedStreak() {
    const rt::PreferenceStore& prefs = rt::services::prefs();
    Streak streak;
    streak.played = prefs.hasKey(kLastDayKey);
    streak.lastDay = prefs.getInt(kLastDayKey);
    streak.length = std::max(prefs.getInt(kStreakKey), 0);
    return streak;
}

DayBest storedBest(std::int32_t day) {
    const rt::PreferenceStore& prefs = rt::services::prefs();
    if (!prefs.hasKey(kBestDayKey) || prefs.getInt(kBestDayKey) != day) {
        return {};
    }
    return {std::max(prefs.getInt(kBestScoreKey), 0),
            std::clamp(prefs.getInt(kBestStarsKey), 0, 3)};
}

DayBest recordPlay(std::int32_t day, std::int32_t score, std::int32_t stars) {
    rt::PreferenceStore& prefs = rt::services::prefs();
    const Streak streak = afterPlay(storedStreak(), day);
    prefs.setInt(kStreakKey, streak.length);
    prefs.setInt(kLastDayKey, streak.lastDay);
    // Read before kBestDayKey is overwritten; afterwards another day's score would pass for this
    // day's.
    DayBest best = storedBest(day);
    best.score = std::max(best.score, score);
    best.stars = std::max(best.stars, stars);
    prefs.setInt(kBestDayKey, day);
    prefs.setInt(kBestScoreKey, best.score);
    prefs.setInt(kBestStarsKey, best.stars);
    prefs.save();
    return best;
}

std::string groupedNumber(std::int32_t value) {
    // Widened before negating, since the lowest 32-bit value has no positive counterpart in 32
    // bits.
    std::string digits = std::to_string(value < 0 ? -static_cast<std::int64_t>(value) : value);
    // Working from the right keeps the positions still to come valid: 1234567 takes commas at 4
    // and then at 1.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return value < 0 ? "-" + digits : digits;
}

std::string shareText(std::int32_t day, std::int32_t score, std::int32_t stars,
                      std::int32_t streak) {
    std::string text = "Orchard Chain " + dayText(day) + " · " + groupedNumber(score) + " · ";
    const std::int32_t filled = std::clamp(stars, 0, 3);
    for (std::int32_t i = 0; i < 3; ++i) {
        text += i < filled ? "★" : "☆";
    }
    return text + " · streak " + std::to_string(streak);
}

} // namespace daily
