// The streak of days on which the daily board was played, and the day's best, as the preference
// store keeps them.
//
// The streak rule: playing on the day after the last day played adds one; playing again on the
// same day changes nothing; each day missed in between takes one off (never below zero) before
// today's play adds its one. So a streak of 5 with two days missed comes back as 4, not 1. A day
// before the last one played (the clock was set back) leaves the streak as it is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace daily {

struct Streak {
    std::int32_t length = 0;
    // The day number last played; meaningless while length is 0 and nothing was played.
    std::int32_t lastDay = 0;
    bool played = false;
};

// The streak after a daily play on `today`.
Streak afterPlay(Streak before, std::int32_t today);
// The streak as it reads on `today` before playing: missed days already taken off, so the title
// and the share text never show a streak that the next play would cut.
std::int32_t standing(Streak streak, std::int32_t today);

struct DayBest {
    std::int32_t score = 0;
    std::int32_t stars = 0;
};

// Store keys. A store without them has played no daily board yet.
inline constexpr std::string_view kStreakKey = "DailyStreak";
inline constexpr std::string_view kLastDayKey = "DailyLastDay";
inline constexpr std::string_view kBestDayKey = "DailyBestDay";
inline constexpr std::string_view kBestScoreKey = "DailyBestScore";
inline constexpr std::string_view kBestStarsKey = "DailyBestStars";

Streak storedStreak();
// The best of `day`: zeros when the stored best is another day's.
DayBest storedBest(std::int32_t day);

// A finished daily play on `day`: the streak moves on, a better result becomes the day's best,
// and the store is saved. Answers the day's best after it.
DayBest recordPlay(std::int32_t day, std::int32_t score, std::int32_t stars);

// "Orchard Chain 2027-01-03 · 4,520 · ★★★ · streak 5": the stars earned filled, the rest open.
std::string shareText(std::int32_t day, std::int32_t score, std::int32_t stars,
                      std::int32_t streak);
// 4520 -> "4,520".
std::string groupedNumber(std::int32_t value);

} // namespace daily
