/*
 * Turns level numbers into preference keys and reads, creates, updates and deletes the records
 * behind them. The "Level<n>" key marks that a record exists: updates and deletion return without
 * it, AddMap returns with it, and defaultMap looks at level 1's. Loops over the levels and the
 * unlocking of a next level take their bound from LevelCount, while AddMap and DeleteMapByLevel
 * move the stored count itself. Changes to a record end in one save after the last write.
 * MergeRecord stands apart: it touches no store and decides from the two values it is given.
 */
#include "progress/LevelRecords.h"

#include "runtime/GameServices.h"
#include "runtime/PreferenceStore.h"

#include <algorithm>
#include <limits>

namespace {

rt::PreferenceStore& store() {
    return rt::services::prefs();
}

constexpr std::int32_t kMaxStarsPerLevel = 3;
// A store edited by hand may claim any count; no more levels are counted than the map can number.
bool hasRecord(std::int32_t level) {
    // The other fields are not consulted, so a stray "Stars7" without "Level7" does not count as a
    // record.
    return store().hasKey(LevelRecords::KeyOf(LevelRecords::LEVEL_, level));
}

// The count only moves by one; it saturates rather than wrap at the ends of its range.
// Every field of a record but its number, in the order both updates and additions write them.
void writeFields(std::int32_t level, std::string_view locked, std::int32_t star,
                 std::int32_t hightScore, std::int32_t targetScore, float time) {
    auto& prefs = store();
    prefs.setString(LevelRecords::KeyOf(LevelRecords::LOCKED_, level), locked);
    prefs.setInt(LevelRecords::KeyOf(LevelRecords::STARS_, level), star);
    prefs.setInt(LevelRecords::KeyOf(LevelRecords::HIGH_SCORE_, level), hightScore);
    prefs.setInt(LevelRecords::KeyOf(LevelRecords::TARGET_, level), targetScore);
    prefs.setFloat(LevelRecords::KeyOf(LevelRecords::GAME_TIME_, level), time);
}

// Starts from the stored number, not from LevelCount, so a count above MAX_LEVELS moves by one
// instead of dropping to the cap.
void addToCount(std::int32_t delta) {
    // The sum is made in 64 bits because adding 1 to the largest 32-bit count would overflow
    // before it could be clamped.
    const std::int64_t count =
        std::int64_t{store().getInt(LevelRecords::NUMBER_OF_LEVEL)} + std::int64_t{delta};
    const std::int64_t low = std::numeric_limits<std::int32_t>::min();
    const std::int64_t high = std::numeric_limits<std::int32_t>::max();
    store().setInt(LevelRecords::NUMBER_OF_LEVEL,
                   static_cast<std::int32_t>(count < low ? low : (count > high ? high : count)));
}

} // namespace

std::string LevelRecords::KeyOf(std::string_view prefix, std::int32_t level) {
    std::string key(prefix);
    key += std::to_string(level);
    return key;
}

// Past the first 20 levels the target is linear and meets the table at its last entry: level 21
// has i = 20, so 5200 + 2000 - 2000 = 5200, and level 22 gives 5300.
std::int32_t LevelRecords::DefaultTarget(std::int32_t level) {
    const std::int32_t i = level - 1;
    if (i >= 0 && i <= 19) {
        return TARGET_DEFAULT[static_cast<std::size_t>(i)];
    }
    return TARGET_DEFAULT[20] + 100 * i - 2000;
}

std::int32_t LevelRecords::LevelCount() {
    // Clamped on each read and never written back: a stored 5000 counts as 999 and a stored -4 as
    // 0.
    return std::clamp(store().getInt(NUMBER_OF_LEVEL), 0, MAX_LEVELS);
}

void LevelRecords::defaultMap() {
    auto& prefs = store();
    // Makes repeated calls harmless to progress: once level 1 has its record, nothing below runs
    // and no stars or scores are reset.
    if (prefs.hasKey(KeyOf(LEVEL_, 1))) {
        return;
    }
    // A count of 0 is treated like a missing one, since the loop below would otherwise write no
    // record. Another stored count is kept and decides how many records are made.
    if (!prefs.hasKey(NUMBER_OF_LEVEL) || prefs.getInt(NUMBER_OF_LEVEL) == 0) {
        prefs.setInt(NUMBER_OF_LEVEL, NUMBER_OF_LEVEL_DEFAULT);
    }
    const std::int32_t count = LevelCount();
    for (std::int32_t level = 1; level <= count; ++level) {
        const std::int32_t i = level - 1;
        prefs.setInt(KeyOf(LEVEL_, level), level);
        prefs.setString(KeyOf(LOCKED_, level), i == 0 ? kUnlocked : kLocked);
        prefs.setInt(KeyOf(STARS_, level), 0);
        prefs.setInt(KeyOf(HIGH_SCORE_, level), 0);
        // Each level gets two seconds more than the one before: 61 for level 1, 63 for level 2,
        // 239 for level 90.
        prefs.setFloat(KeyOf(GAME_TIME_, level), static_cast<float>(2 * i) + 61.0f);
        prefs.setInt(KeyOf(TARGET_, level), DefaultTarget(level));
    }
    prefs.save();
}

// Nothing is compared with the stored record: a best score of 2400 is replaced by a given 1800.
// The caller must pass the values that are to stand.
void LevelRecords::UpdateMapByLevel(std::int32_t level, std::int32_t star,
                                    std::int32_t hightScore) {
    // Without this check the writes would leave stars and a score for a level that hasRecord still
    // denies.
    if (!hasRecord(level)) {
        return;
    }
    auto& prefs = store();
    prefs.setInt(KeyOf(STARS_, level), star);
    prefs.setInt(KeyOf(HIGH_SCORE_, level), hightScore);
    // level < count is level + 1 <= count without overflowing at the top of the range.
    if (level < LevelCount()) {
        prefs.setString(KeyOf(LOCKED_, level + 1), kUnlocked);
    }
    prefs.save();
}

void LevelRecords::UpdateEaseByLevel(std::int32_t level, std::int32_t star) {
    if (!hasRecord(level)) {
        return;
    }
    auto& prefs = store();
    const std::string key = KeyOf(EASE_STARS_, level);
    // A replay cannot lower the result: with 2 stored, a win with 1 star leaves 2. The timed
    // update above has no such comparison.
    prefs.setInt(key, std::max(prefs.getInt(key), star));
    if (level < LevelCount()) {
        prefs.setString(KeyOf(LOCKED_, level + 1), kUnlocked);
    }
    prefs.save();
}

void LevelRecords::UpdateMapByLevel(std::int32_t level, std::string_view locked, std::int32_t star,
                                    std::int32_t hightScore, std::int32_t targetScore, float time) {
    if (!hasRecord(level)) {
        return;
    }
    writeFields(level, locked, star, hightScore, targetScore, time);
    store().save();
}

void LevelRecords::AddMap(std::int32_t level, std::string_view locked, std::int32_t star,
                          std::int32_t hightScore, std::int32_t targetScore, float time) {
    if (hasRecord(level)) {
        return;
    }
    // Writes the marker key that hasRecord looks for; writeFields leaves it out because an update
    // never changes the number.
    store().setInt(KeyOf(LEVEL_, level), level);
    writeFields(level, locked, star, hightScore, targetScore, time);
    addToCount(+1);
    store().save();
}

void LevelRecords::DeleteMapByLevel(std::int32_t level) {
    if (!hasRecord(level)) {
        return;
    }
    auto& prefs = store();
    // EASE_STARS_ is in this list although writeFields does not write it. Left behind, it would
    // hand the old stars at ease to a level added later under the same number. A new per-level key
    // has to be added here too.
    for (auto prefix : {LEVEL_, LOCKED_, STARS_, EASE_STARS_, HIGH_SCORE_, TARGET_, GAME_TIME_}) {
        prefs.deleteKey(KeyOf(prefix, level));
    }
    addToCount(-1);
    prefs.save();
}

void LevelRecords::DeleteAllMap() {
    store().deleteAll();
}

// Numbers beyond the count are also last: with 90 levels both 90 and 91 return true, and with a
// count of 0 level 1 does.
bool LevelRecords::IsLastLevel(std::int32_t level) {
    return level >= LevelCount();
}

std::int32_t LevelRecords::TotalStars() {
    std::int32_t total = 0;
    for (std::int32_t n = 1, last = LevelCount(); n <= last; ++n) {
        // Sums the timed stars; stars at ease are not part of the total. The clamp keeps the sum
        // within MaxStars, at most 3 * 999 = 2997.
        total += std::clamp(store().getInt(KeyOf(STARS_, n)), 0, kMaxStarsPerLevel);
    }
    return total;
}

std::int32_t LevelRecords::MaxStars() {
    return kMaxStarsPerLevel * LevelCount();
}

bool LevelRecords::IsGameComplete() {
    const std::int32_t last = LevelCount();
    // The test for last > 0 keeps an empty map from being judged by a "Stars0" key. A win at ease
    // leaves "Stars" alone and so does not count here.
    return last > 0 && store().getInt(KeyOf(STARS_, last)) > 0;
}

namespace {

// "Stars12" has the prefix "Stars" and a level number after it.
bool isLevelKey(std::string_view key, std::string_view prefix) {
    // At least one digit must follow, and nothing but digits: "Stars" alone and "StarsX" are
    // refused. "EaseStars12" does not match "Stars" either, because the prefix must stand at the
    // start.
    return key.size() > prefix.size() && key.starts_with(prefix) &&
           std::all_of(key.begin() + static_cast<std::ptrdiff_t>(prefix.size()), key.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::optional<rt::PreferenceValue> LevelRecords::MergeRecord(std::string_view key,
                                                             const rt::PreferenceValue* ours,
                                                             const rt::PreferenceValue* theirs) {
    if (ours == nullptr || theirs == nullptr) {
        return std::nullopt;
    }
    // A record's count and an earned achievement never go down when two games save.
    const bool neverLower = key.starts_with("Record") || key.starts_with("Achievement");
    if (neverLower || isLevelKey(key, STARS_) || isLevelKey(key, EASE_STARS_) ||
        isLevelKey(key, HIGH_SCORE_)) {
        const auto* a = std::get_if<std::int32_t>(ours);
        const auto* b = std::get_if<std::int32_t>(theirs);
        // Both sides must hold integers. With any other type the function falls through to the
        // final nullopt and leaves the key to the store's own rule.
        if (a != nullptr && b != nullptr) {
            return std::max(*a, *b);
        }
    } else if (isLevelKey(key, LOCKED_)) {
        const auto* a = std::get_if<std::string>(ours);
        const auto* b = std::get_if<std::string>(theirs);
        // One unlocked side is enough. Two locked sides reach nullopt below, as there is nothing
        // to decide between them.
        if (a != nullptr && b != nullptr && (*a == kUnlocked || *b == kUnlocked)) {
            return std::string(kUnlocked);
        }
    }
    return std::nullopt;
}

Player LevelRecords::ReadPlayer(std::int32_t level) {
    const auto& prefs = store();
    Player player;
    player.Level = prefs.getInt(KeyOf(LEVEL_, level));
    // Compares with the locked value, so any other stored string reads as open.
    player.Locked = prefs.getString(KeyOf(LOCKED_, level)) == kLocked;
    player.Stars = prefs.getInt(KeyOf(STARS_, level));
    player.EaseStars = prefs.getInt(KeyOf(EASE_STARS_, level));
    player.Target = prefs.getInt(KeyOf(TARGET_, level));
    player.BestScore = prefs.getInt(KeyOf(HIGH_SCORE_, level));
    player.GameTime = prefs.getFloat(KeyOf(GAME_TIME_, level));
    return player;
}
