/*
 * Defines the built-in bots and finds them by name. From casual to expert they look at more, draw
 * longer chains, think for less time and move faster.
 */
#include "balance/BotProfile.h"

namespace balance {

// Built on the first call and kept for the whole program, so references to it stay valid.
const std::vector<BotProfile>& standardProfiles() {
    static const std::vector<BotProfile> profiles = {
        {.name = "casual",
         .looks = 4,
         .maxLength = 5,
         .pick = ChainPick::Any,
         .thinkSeconds = 1.5,
         .thinkSpread = 0.5,
         .cellsPerSecond = 5.0,
         .searchNodes = 400},
        {.name = "regular",
         .looks = 5,
         .maxLength = 10,
         .pick = ChainPick::Longest,
         .thinkSeconds = 0.8,
         .thinkSpread = 0.3,
         .cellsPerSecond = 7.0,
         .searchNodes = 2000},
        {.name = "expert",
         .looks = 49,
         .maxLength = 49,
         .pick = ChainPick::Points,
         .thinkSeconds = 0.4,
         .thinkSpread = 0.15,
         .cellsPerSecond = 10.0,
         .searchNodes = 6000},
    };
    return profiles;
}

// The match is exact, including case; the caller gets a copy, or nothing for an unknown name.
std::optional<BotProfile> profileNamed(std::string_view name) {
    for (const BotProfile& p : standardProfiles()) {
        if (p.name == name) {
            return p;
        }
    }
    return std::nullopt;
}

} // namespace balance
