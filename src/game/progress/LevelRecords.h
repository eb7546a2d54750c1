// The level records in the preference store: the defaults of the first run, the update of a
// won level and the bookkeeping operations. No state of its own; everything lives in the store.
//
// A level's key is its prefix followed by the level number ("Level7", "Locked7", ...), and
// "NumberOfLevel" counts the levels. The lock is a string: "1" unlocked, "0" locked.
#pragma once

#include "progress/Player.h"
#include "runtime/PreferenceFile.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class LevelRecords {
public:
    static constexpr std::string_view LEVEL_ = "Level";
    static constexpr std::string_view LOCKED_ = "Locked";
    // The lock's two stored values.
    static constexpr std::string_view kUnlocked = "1";
    static constexpr std::string_view kLocked = "0";
    static constexpr std::string_view STARS_ = "Stars";
    // The best stars of a level won on a relaxed or untimed clock; the timed "Stars" stay the
    // timed best. A store without them has no wins at ease.
    static constexpr std::string_view EASE_STARS_ = "EaseStars";
    static constexpr std::string_view HIGH_SCORE_ = "HightScore";
    static constexpr std::string_view TARGET_ = "Target";
    static constexpr std::string_view GAME_TIME_ = "GameTime";
    static constexpr std::string_view NUMBER_OF_LEVEL = "NumberOfLevel";
    static constexpr std::int32_t NUMBER_OF_LEVEL_DEFAULT = 90;
    // The most levels the map shows: a tile draws three digits.
    static constexpr std::int32_t MAX_LEVELS = 999;

    // Targets of levels 1..20; the last entry is level 21's, and each later level adds 100.
    static constexpr std::array<std::int32_t, 21> TARGET_DEFAULT = {
        1500, 1600, 1700, 1800, 2000, 2300, 2600, 2900, 3000, 3200, 3300,
        3800, 4000, 4200, 4300, 4500, 4600, 4700, 4900, 5000, 5200};

    LevelRecords() = delete;

    // "Level" + 7 -> "Level7".
    static std::string KeyOf(std::string_view prefix, std::int32_t level);
    static std::int32_t DefaultTarget(std::int32_t level);

    // "NumberOfLevel" as the game uses it: no more than MAX_LEVELS and no less than 0. A store
    // edited to hold millions would otherwise build millions of records or pages; the stored
    // value itself is kept as it is.
    static std::int32_t LevelCount();

    // Writes the default records (of LevelCount() levels) unless level 1 already has one.
    static void defaultMap();
    // A won level: stores its stars and best score as given and unlocks the next level.
    static void UpdateMapByLevel(std::int32_t level, std::int32_t star, std::int32_t hightScore);
    // A level won at ease: keeps the better of its stars at ease and unlocks the next level;
    // the timed stars and best score stay as they are.
    static void UpdateEaseByLevel(std::int32_t level, std::int32_t star);
    // Overwrites every field of an existing record except its number.
    static void UpdateMapByLevel(std::int32_t level, std::string_view locked, std::int32_t star,
                                 std::int32_t hightScore, std::int32_t targetScore, float time);
    static void AddMap(std::int32_t level, std::string_view locked, std::int32_t star,
                       std::int32_t hightScore, std::int32_t targetScore, float time);
    static void DeleteMapByLevel(std::int32_t level);
    // Erases the whole store, switches included; does not save.
    static void DeleteAllMap();

    // No level follows this one.
    static bool IsLastLevel(std::int32_t level);
    // The stars of every level, each counted as 0 to 3 whatever a hand-edited store claims.
    static std::int32_t TotalStars();
    static std::int32_t MaxStars();
    // The last level has been won (it has a star): there is no level left to open.
    static bool IsGameComplete();

    // A new Player filled from level n's keys; missing keys read as 0 and unlocked.
    static Player ReadPlayer(std::int32_t level);

    // How a save combines a level's record with one another game saved on the same store: the
    // better stars and best score, open if either opened it; the higher of the play's record
    // counts ("Record...") and achievements ("Achievement..."). Nothing for any other key, which
    // merges as the store does (rt::PreferenceStore::MergeRule).
    static std::optional<rt::PreferenceValue> MergeRecord(std::string_view key,
                                                          const rt::PreferenceValue* ours,
                                                          const rt::PreferenceValue* theirs);
};
