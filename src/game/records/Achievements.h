// The achievements: what each asks, in the order the records screen lists them, and the check
// that marks the newly earned ones in the store ("Achievement" + its key, 1 once earned) and
// queues their callouts. The first five come within a first hour of play.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace records {
class PlayRecords;
}

namespace achievements {

// What the checks read: the play's counts, and (at a result, from the level records and the
// daily streak) the progress through the levels.
struct Facts {
    std::int32_t chains = 0;
    std::int32_t longestChain = 0;
    std::int32_t made = 0;
    std::int32_t madeWild = 0;
    std::int32_t fired = 0;
    std::int32_t bestCascade = 0;
    std::int32_t dailyPlays = 0;
    // Known only when the check reads the levels.
    bool levelsRead = false;
    std::int32_t levelsWon = 0;
    std::int32_t stars = 0;
    bool threeStars = false;
    bool firstChapterWon = false;
    bool gameComplete = false;
    std::int32_t streak = 0;
};

struct Achievement {
    std::string_view key;
    std::string_view title;
    std::string_view how;
    bool (*earned)(const Facts&);
};

inline constexpr std::size_t kCount = 16;
const std::array<Achievement, kCount>& all();

std::string storeKey(const Achievement& a);
bool isEarned(const Achievement& a);

// Marks what `facts` earns and was not earned yet, and queues its callout; answers how many.
int award(const Facts& facts);
// The facts of the records (and of the levels when `readLevels`), then award().
int check(records::PlayRecords& records, bool readLevels);

} // namespace achievements
