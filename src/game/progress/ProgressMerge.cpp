/*
 * Brings an imported progress together with the store in separate steps. current takes a snapshot
 * of the store, plan compares it with the imported levels and lists what would improve, describe
 * words that list for the player, and apply writes it. Nothing before apply changes the store, so
 * a plan can be shown first and dropped. Apply it to the state it was made from: it holds final
 * values, not differences, and would overwrite a better score stored in between.
 */
#include "progress/ProgressMerge.h"

#include "progress/LevelRecords.h"
#include "runtime/GameServices.h"
#include "runtime/PreferenceStore.h"

#include <algorithm>

namespace progress_merge {

ProgressLevels current() {
    const rt::PreferenceStore& prefs = rt::services::prefs();
    // A store without records is described as the defaults would leave it, level 1 open and the
    // rest locked, without creating them just to look.
    const bool fresh = !prefs.hasKey(LevelRecords::KeyOf(LevelRecords::LEVEL_, 1));
    const std::int32_t count =
        fresh ? LevelRecords::NUMBER_OF_LEVEL_DEFAULT : LevelRecords::LevelCount();
    ProgressLevels levels(static_cast<std::size_t>(count));
    for (std::int32_t n = 1; n <= count; ++n) {
        LevelProgress& level = levels[static_cast<std::size_t>(n - 1)];
        if (fresh) {
            level.open = n == 1;
            continue;
        }
        const Player record = LevelRecords::ReadPlayer(n);
        // Brought into the range that encode can write, so a snapshot and a decoded code compare
        // on equal terms.
        level = {.stars = std::clamp(record.Stars, 0, 3),
                 .best = std::max(record.BestScore, 0),
                 .open = !record.Locked};
    }
    return levels;
}

Plan plan(const ProgressLevels& ours, const ProgressLevels& theirs) {
    Plan result;
    for (std::size_t i = 0; i < theirs.size(); ++i) {
        if (i >= ours.size()) {
            // Blank levels past our last are not counted: with 90 of ours and an import whose only
            // progress past them is at level 93, one is left out, not three.
            result.levelsLeftOut += theirs[i] == LevelProgress{} ? 0 : 1;
            continue;
        }
        const LevelProgress& before = ours[i];
        // Each field is taken on its own: 3 stars with 1500 against 1 star with 1800 gives 3 stars
        // with 1800. Nothing is ever lowered or locked again.
        const LevelProgress after{.stars = std::max(before.stars, theirs[i].stars),
                                  .best = std::max(before.best, theirs[i].best),
                                  .open = before.open || theirs[i].open};
        if (!(after == before)) {
            result.changes.push_back(
                {.level = static_cast<std::int32_t>(i + 1), .before = before, .after = after});
        }
    }
    return result;
}

std::vector<std::string> describe(const Plan& plan) {
    std::vector<std::string> lines;
    for (const LevelChange& c : plan.changes) {
        std::string line = "level " + std::to_string(c.level) + ":";
        // The first part follows the colon after a space, later ones after a comma: "level 3:
        // opened, 2 stars (was 0), best 1800 (was 0)".
        std::string sep = " ";
        if (c.after.open && !c.before.open) {
            line += sep + "opened";
            sep = ", ";
        }
        if (c.after.stars != c.before.stars) {
            line += sep + std::to_string(c.after.stars) +
                    (c.after.stars == 1 ? " star" : " stars") + " (was " +
                    std::to_string(c.before.stars) + ")";
            sep = ", ";
        }
        if (c.after.best != c.before.best) {
            line += sep + "best " + std::to_string(c.after.best) + " (was " +
                    std::to_string(c.before.best) + ")";
        }
        lines.push_back(std::move(line));
    }
    if (plan.levelsLeftOut > 0) {
        lines.push_back(std::to_string(plan.levelsLeftOut) +
                        " level(s) past this game's last are left out");
    }
    if (lines.empty()) {
        lines.emplace_back("nothing would change");
    }
    return lines;
}

// Writes the stars, score and lock of the listed levels; targets, times and stars at ease stay as
// they are. It does not save after these writes, so that is left to the caller.
void apply(const Plan& plan) {
    LevelRecords::defaultMap(); // a new store gets its records before any is raised
    rt::PreferenceStore& prefs = rt::services::prefs();
    for (const LevelChange& c : plan.changes) {
        prefs.setInt(LevelRecords::KeyOf(LevelRecords::STARS_, c.level), c.after.stars);
        prefs.setInt(LevelRecords::KeyOf(LevelRecords::HIGH_SCORE_, c.level), c.after.best);
        prefs.setString(LevelRecords::KeyOf(LevelRecords::LOCKED_, c.level),
                        c.after.open ? LevelRecords::kUnlocked : LevelRecords::kLocked);
    }
}

} // namespace progress_merge
