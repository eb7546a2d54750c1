/*
 * Holds the table of achievement rules and decides which of them a set of facts newly meets.
 * check() turns the play counts, and on request the level records and daily streak, into Facts;
 * award() runs the rules not yet known to be met, then writes the store, sets a bit in the game
 * context and queues the callout. The bits are filled from the store once per context, after which
 * award() keeps them up to date.
 */
#include "records/Achievements.h"

#include "daily/DailyStreak.h"
#include "progress/LevelRecords.h"
#include "records/PlayRecords.h"
#include "runtime/GameServices.h"
#include "runtime/Log.h"
#include "runtime/PreferenceStore.h"
#include "session/Context.h"

namespace achievements {

namespace {

constexpr std::int32_t kChapterLevels = 20;

// An entry's position is its bit in achievementsKnown, which has room for 32, and the number the
// callout looks up through all(). The store goes by key, so moving an entry keeps what a player
// has earned, while changing its key would lose it.
const std::array<Achievement, kCount> kAll = {{
    {"FirstChain", "First chain", "Clear a chain of three",
     [](const Facts& f) { return f.chains >= 1; }},
    {"FirstPower", "Power fruit", "Make a power fruit with a chain of six",
     [](const Facts& f) { return f.made >= 1; }},
    {"FirstFire", "Fireworks", "Set off a power fruit",
     [](const Facts& f) { return f.fired >= 1; }},
    {"FirstWin", "First win", "Win a level", [](const Facts& f) { return f.levelsWon >= 1; }},
    {"LongChain", "Long chain", "Clear a chain of eight",
     [](const Facts& f) { return f.longestChain >= 8; }},
    {"WildFruit", "Wild card", "Make a wild fruit", [](const Facts& f) { return f.madeWild >= 1; }},
    {"Cascade", "Cascade", "Set off three power fruits with one chain",
     [](const Facts& f) { return f.bestCascade >= 3; }},
    {"ThreeStars", "Top marks", "Earn three stars on a level",
     [](const Facts& f) { return f.threeStars; }},
    {"DailyFirst", "Daily visitor", "Play a daily board",
     [](const Facts& f) { return f.dailyPlays >= 1; }},
    {"TenLevels", "Ten levels", "Win ten levels", [](const Facts& f) { return f.levelsWon >= 10; }},
    {"HundredChains", "Orchard keeper", "Clear 100 chains",
     [](const Facts& f) { return f.chains >= 100; }},
    {"GiantChain", "Giant chain", "Clear a chain of fifteen",
     [](const Facts& f) { return f.longestChain >= 15; }},
    {"MorningDone", "Morning harvest", "Win the first twenty levels",
     [](const Facts& f) { return f.firstChapterWon; }},
    {"WeekStreak", "Every day", "Reach a daily streak of seven",
     [](const Facts& f) { return f.streak >= 7; }},
    {"HundredStars", "Star gatherer", "Gather 100 stars",
     [](const Facts& f) { return f.stars >= 100; }},
    {"AllLevels", "Harvest home", "Win every level", [](const Facts& f) { return f.gameComplete; }},
}};

} // namespace

const std::array<Achievement, kCount>& all() {
    return kAll;
}

std::string storeKey(const Achievement& a) {
    return "Achievement" + std::string(a.key);
}

bool isEarned(const Achievement& a) {
    return rt::services::prefs().getInt(storeKey(a)) == 1;
}

int award(const Facts& facts) {
    game::Context& context = game::context();
    if (!context.achievementsRead) {
        // Once a run: a check at a chain's release then only evaluates the rules.
        for (std::size_t i = 0; i < kAll.size(); ++i) {
            context.achievementsKnown |= isEarned(kAll[i]) ? 1u << i : 0u;
        }
        context.achievementsRead = true;
    }
    int earned = 0;
    for (std::size_t i = 0; i < kAll.size(); ++i) {
        const std::uint32_t bit = 1u << i;
        // The bit is tested first, so a rule that stays true, such as 100 chains at the 101st, is
        // neither written nor called out again.
        if ((context.achievementsKnown & bit) != 0 || !kAll[i].earned(facts)) {
            continue;
        }
        rt::services::prefs().setInt(storeKey(kAll[i]), 1);
        context.achievementsKnown |= bit;
        context.callouts.push(static_cast<std::int32_t>(i));
        rt::log("Achievement earned: " + std::string(kAll[i].title));
        ++earned;
    }
    return earned;
}

// Without readLevels the level and streak facts keep their zero and false defaults, so rules such
// as FirstWin cannot pass and wait for a check that reads the levels. Nothing earned is lost by
// that, since award() only adds.
int check(records::PlayRecords& r, bool readLevels) {
    using records::Count;
    Facts f;
    f.chains = r.get(Count::Chains);
    f.longestChain = r.get(Count::LongestChain);
    // A wild fruit counts here and in madeWild, so the first one made can earn both FirstPower and
    // WildFruit in one check.
    f.made = r.get(Count::MadeRow) + r.get(Count::MadeColumn) + r.get(Count::MadeCross) +
             r.get(Count::MadeWild);
    f.madeWild = r.get(Count::MadeWild);
    f.fired = r.get(Count::FiredRow) + r.get(Count::FiredColumn) + r.get(Count::FiredCross) +
              r.get(Count::FiredWild);
    f.bestCascade = r.get(Count::BestCascade);
    f.dailyPlays = r.get(Count::DailyPlays);
    if (readLevels) {
        f.levelsRead = true;
        // Can start true only if the game has at least twenty levels; an unwon level from 1 to 20
        // then clears it. With 12 levels it stays false even when all 12 are won.
        f.firstChapterWon = LevelRecords::LevelCount() >= kChapterLevels;
        for (std::int32_t level = 1; level <= LevelRecords::LevelCount(); ++level) {
            const std::int32_t stars = LevelRecords::ReadPlayer(level).Stars;
            f.levelsWon += stars > 0 ? 1 : 0;
            f.threeStars = f.threeStars || stars >= 3;
            if (level <= kChapterLevels && stars <= 0) {
                f.firstChapterWon = false;
            }
        }
        f.stars = LevelRecords::TotalStars();
        f.gameComplete = LevelRecords::IsGameComplete();
        f.streak = daily::storedStreak().length;
    }
    return award(f);
}

} // namespace achievements
