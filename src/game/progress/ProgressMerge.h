// Brings progress made elsewhere into this store, level by level: each level keeps the more
// stars and the better best score of the two, and is open if either opened it. What would change
// is worked out first, to be shown and agreed to; only then is it written. Works on the running
// engine's store; main thread only.
#pragma once

#include "progress/ProgressCode.h"

#include <cstdint>
#include <string>
#include <vector>

namespace progress_merge {

// This store's progress, one entry per level of the game (a store without records reads as a
// new game's).
ProgressLevels current();

struct LevelChange {
    std::int32_t level = 0;
    LevelProgress before;
    LevelProgress after;
};

struct Plan {
    std::vector<LevelChange> changes;
    // Levels the import holds that this game does not have (left out).
    std::int32_t levelsLeftOut = 0;
};

Plan plan(const ProgressLevels& ours, const ProgressLevels& theirs);
// One line per change ("level 4: 3 stars (was 1), best 4520 (was 2100)"), and one for levels
// left out; "nothing would change" when there is nothing.
std::vector<std::string> describe(const Plan& plan);
// Writes the changes into the store (in memory: the caller saves).
void apply(const Plan& plan);

} // namespace progress_merge
