// What a released chain scores by itself: every fruit it clears is worth the same, 10 points a
// fruit more for each fruit the chain is longer, so long chains pay far more; a pair of plain
// fruits costs points; a chain's second and later wild fruits stay on the board and score
// nothing. Power fruits it sets off score their own clears on top.
#pragma once

#include <cstdint>

namespace chain_score {

// A pair costs points rather than earning them.
inline constexpr std::int32_t kPairScore = -5;

// Points for each fruit a chain of `count` clears (3 and up).
constexpr std::int32_t perFruit(std::int32_t count) {
    return 10 * count - 20;
}

// The release's own points for a chain of `count` fruits, `wilds` of them wild; `anyPower`: a
// power fruit is among them (a pair with one is let go).
constexpr std::int32_t releasePoints(std::int32_t count, std::int32_t wilds, bool anyPower) {
    if (count < 2) {
        return 0;
    }
    if (count == 2) {
        return anyPower ? 0 : 2 * kPairScore;
    }
    const std::int32_t kept = wilds > 1 ? wilds - 1 : 0;
    return perFruit(count) * (count - kept);
}

} // namespace chain_score
