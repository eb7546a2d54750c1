// One level's record in memory, as read from the preference store. A snapshot: changing it
// never touches the store; LevelRecords writes it back.
#pragma once

#include <cstdint>

struct Player {
    std::int32_t Level = 0;
    bool Locked = false; // true when the stored lock string is exactly "0"
    std::int32_t Stars = 0;
    // Stars earned on a relaxed or untimed clock (the timed ones are Stars).
    std::int32_t EaseStars = 0;
    std::int32_t BestScore = 0;
    std::int32_t Target = 0;
    float GameTime = 0.0f;
};
