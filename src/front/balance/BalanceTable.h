// The results of many plays, one row per level and profile: how often it is won, the share of
// each star count, and the mean and spread of the score and of its margin over the target.
// Written as CSV for the chart and as a short table for the terminal.
#pragma once

#include "balance/BotPlay.h"

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace balance {

struct LevelRow {
    std::int32_t level = 0;
    std::string profile;
    int plays = 0;
    int wins = 0;
    // Plays that ended with 0, 1, 2 and 3 stars.
    int stars[4] = {};
    int target = 0;
    double seconds = 0.0;
    double scoreMean = 0.0;
    double scoreSpread = 0.0; // standard deviation
    double marginMean = 0.0;  // score - target
    double chainsMean = 0.0;
    int slips = 0;
    int unfinished = 0;

    double winRate() const { return plays > 0 ? double(wins) / plays : 0.0; }
    double meanStars() const;
};

class BalanceTable {
public:
    // The profile's order in the table is the order profiles were first added.
    void add(std::int32_t level, const std::string& profile, const PlayResult& play);
    std::vector<LevelRow> rows() const;

    static const char* csvHeader();
    void writeCsv(std::ostream& out) const;
    // One line per level: the win rate and mean stars of each profile side by side.
    void writeSummary(std::ostream& out) const;

private:
    struct Sums {
        LevelRow row;
        double score = 0.0;
        double scoreSquares = 0.0;
        double chains = 0.0;
    };
    std::vector<std::string> profiles_;
    std::map<std::pair<std::int32_t, int>, Sums> sums_;
};

} // namespace balance
