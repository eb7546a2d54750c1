/*
 * Keeps the play's counts in memory and writes each change through to the preference store. The
 * event methods go through add() for totals and raise() for bests, both of which load the stored
 * values first if needed. Chain and power events then run the achievement check, after the counts
 * are updated so that the rules see the new values.
 */
#include "records/PlayRecords.h"

#include "records/Achievements.h"
#include "runtime/GameServices.h"
#include "runtime/PreferenceStore.h"

#include <algorithm>
#include <limits>

namespace records {

namespace {

std::size_t index(Count count) {
    return static_cast<std::size_t>(count);
}

// Power codes 1..4 after the first count of their kind.
bool powerIndex(std::int32_t power, Count first, Count& out) {
    if (power < 1 || power > 4) {
        return false;
    }
    // Relies on row, column, cross and wild standing together in Count: power 3 from MadeRow (2)
    // gives 2 + 2 = 4, MadeCross.
    out = static_cast<Count>(index(first) + static_cast<std::size_t>(power - 1));
    return true;
}

} // namespace

void PlayRecords::load() {
    if (loaded_) {
        return;
    }
    const rt::PreferenceStore& prefs = rt::services::prefs();
    for (std::size_t i = 0; i < kCounts; ++i) {
        // A negative stored value is read as zero.
        values_[i] = std::max(prefs.getInt(kCountKeys[i]), 0);
    }
    loaded_ = true;
}

std::int32_t PlayRecords::get(Count count) {
    load();
    return values_[index(count)];
}

void PlayRecords::add(Count count, std::int32_t by) {
    load();
    std::int32_t& value = values_[index(count)];
    // Compares against the maximum less `by`, because adding first could overflow a signed
    // integer; a full count stays at the maximum. This needs `by` to be zero or more.
    value = value > std::numeric_limits<std::int32_t>::max() - by
                ? std::numeric_limits<std::int32_t>::max()
                : value + by;
    // Into the store's memory at once, so whichever save comes next (a result, the quit, the
    // game going to the background) keeps it.
    rt::services::prefs().setInt(kCountKeys[index(count)], value);
}

void PlayRecords::raise(Count count, std::int32_t to) {
    load();
    std::int32_t& value = values_[index(count)];
    if (to > value) {
        value = to;
        rt::services::prefs().setInt(kCountKeys[index(count)], value);
    }
}

void PlayRecords::chainCleared(std::int32_t length) {
    add(Count::Chains, 1);
    raise(Count::LongestChain, length);
    // Must come before the powers this chain sets off are reported, or they would add to the
    // previous chain's cascade.
    cascade_ = 0;
    achievements::check(*this, false);
}

void PlayRecords::powerMade(std::int32_t power) {
    Count kind{};
    if (powerIndex(power, Count::MadeRow, kind)) {
        add(kind, 1);
        achievements::check(*this, false);
    }
}

void PlayRecords::powerFired(std::int32_t power) {
    Count kind{};
    if (powerIndex(power, Count::FiredRow, kind)) {
        add(kind, 1);
        // Counts this firing before comparing: the third since the last chain raises a best of 2
        // to 3, which the check below can then reward.
        raise(Count::BestCascade, ++cascade_);
        achievements::check(*this, false);
    }
}

void PlayRecords::levelWon() {
    add(Count::Wins, 1);
}

void PlayRecords::dailyPlayed() {
    add(Count::DailyPlays, 1);
}

} // namespace records
