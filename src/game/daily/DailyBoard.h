// The day's board: one for everyone on a calendar day, dealt offline from the day alone. The day
// gives the seed the board is dealt from (the game's own generator, so the desktop and the page
// deal the same fruits), the play's time and its target.
#pragma once

#include "progress/Player.h"

#include <cstdint>

namespace daily {

struct DailyBoard {
    std::int32_t day = 0;
    std::uint64_t seed = 0;
    // As a level record holds them: the countdown is this and the play's extra minute.
    float gameTime = 0.0f;
    std::int32_t target = 0;
};

DailyBoard dailyBoard(std::int32_t day);

// The record a daily play runs on: not a level of the map (level 0), with the day's target and
// time, and the day's best so far.
Player dailyRecord(const DailyBoard& board, std::int32_t bestScore, std::int32_t bestStars);

} // namespace daily
