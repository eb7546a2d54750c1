// The player's records across every play: chains drawn, the longest chain, power fruits made and
// fired by kind, the best cascade (power fruits fired by one chain's clearing), levels won and
// daily boards played. Read from the preference store on first use; each change goes into the
// store's memory as it happens (a release or a result, never a frame), for the next save to keep.
// A store without the keys starts every count at zero.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace records {

enum class Count : std::size_t {
    Chains,
    LongestChain,
    MadeRow,
    MadeColumn,
    MadeCross,
    MadeWild,
    FiredRow,
    FiredColumn,
    FiredCross,
    FiredWild,
    BestCascade,
    Wins,
    DailyPlays,
};
inline constexpr std::size_t kCounts = 13;

// The store key of each count, in Count's order.
inline constexpr std::array<std::string_view, kCounts> kCountKeys = {
    "RecordChains",     "RecordLongestChain", "RecordMadeRow",     "RecordMadeColumn",
    "RecordMadeCross",  "RecordMadeWild",     "RecordFiredRow",    "RecordFiredColumn",
    "RecordFiredCross", "RecordFiredWild",    "RecordBestCascade", "RecordWins",
    "RecordDailyPlays"};

class PlayRecords {
public:
    std::int32_t get(Count count);

    // A chain cleared (a pair too); its clearing starts a cascade count of its own.
    void chainCleared(std::int32_t length);
    // A power fruit made, or fired, by its power code (1 row .. 4 wild).
    void powerMade(std::int32_t power);
    void powerFired(std::int32_t power);
    void levelWon();
    void dailyPlayed();

    // Read again from the store at the next use (another game may have written it).
    void forget() { loaded_ = false; }

private:
    void load();
    void add(Count count, std::int32_t by);
    void raise(Count count, std::int32_t to);

    std::array<std::int32_t, kCounts> values_{};
    std::int32_t cascade_ = 0;
    bool loaded_ = false;
};

} // namespace records
