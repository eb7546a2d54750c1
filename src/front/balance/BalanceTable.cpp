/*
 * Gathers plays into running sums per level and profile, and turns them into means and spreads
 * only when asked. add() is the only writer; rows() derives the figures from the sums without
 * changing them, and both writers print what rows() returns, so results may be added after a table
 * has been printed.
 */
#include "balance/BalanceTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace balance {

// Plays without stars count in the divisor only. Ten plays with 2, 3, 4 and 1 of them at 0 to 3
// stars give (3 + 8 + 3) / 10 = 1.4.
double LevelRow::meanStars() const {
    if (plays == 0) {
        return 0.0;
    }
    return double(stars[1] + 2 * stars[2] + 3 * stars[3]) / plays;
}

void BalanceTable::add(std::int32_t level, const std::string& profile, const PlayResult& play) {
    auto found = std::find(profiles_.begin(), profiles_.end(), profile);
    if (found == profiles_.end()) {
        found = profiles_.insert(profiles_.end(), profile);
    }
    // The key holds the profile's index, not its name, so rows sort by first appearance. A new key
    // starts with all sums at zero.
    Sums& s = sums_[{level, static_cast<int>(found - profiles_.begin())}];
    LevelRow& r = s.row;
    r.level = level;
    r.profile = profile;
    // Target and seconds are not averaged: the last play added sets them for the row.
    r.target = play.target;
    r.seconds = play.seconds;
    ++r.plays;
    r.wins += play.won;
    // The clamp keeps an unexpected star count inside the four-element array.
    ++r.stars[std::clamp(play.stars, 0, 3)];
    r.slips += play.slips;
    r.unfinished += !play.finished;
    s.score += play.score;
    s.scoreSquares += double(play.score) * play.score;
    s.chains += play.chains;
}

std::vector<LevelRow> BalanceTable::rows() const {
    std::vector<LevelRow> out;
    // The map yields rows by level and then by profile index, the order writeSummary depends on.
    for (const auto& [key, s] : sums_) {
        LevelRow r = s.row;
        const double n = r.plays;
        r.scoreMean = s.score / n;
        // The mean of the squares less the square of the mean: scores 100 and 200 give 25000 -
        // 22500 = 2500, so a spread of 50. Rounding can push the difference just below zero, and
        // the max keeps the root from becoming NaN.
        r.scoreSpread = std::sqrt(std::max(0.0, s.scoreSquares / n - r.scoreMean * r.scoreMean));
        r.marginMean = r.scoreMean - r.target;
        r.chainsMean = s.chains / n;
        out.push_back(r);
    }
    return out;
}

const char* BalanceTable::csvHeader() {
    return "level,profile,plays,win_rate,stars0,stars1,stars2,stars3,mean_stars,target,seconds,"
           "score_mean,score_sd,margin_mean,margin_sd,chains_mean,slips,unfinished";
}

void BalanceTable::writeCsv(std::ostream& out) const {
    out << csvHeader() << "\n";
    char line[512];
    for (const LevelRow& r : rows()) {
        const double n = r.plays;
        // The margin is the score less a fixed target: its spread is the score's.
        std::snprintf(line, sizeof line,
                      "%d,%s,%d,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%d,%.1f,%.1f,%.1f,%.1f,%.1f,%.2f,%d,"
                      "%d\n",
                      r.level, r.profile.c_str(), r.plays, r.winRate(), r.stars[0] / n,
                      r.stars[1] / n, r.stars[2] / n, r.stars[3] / n, r.meanStars(), r.target,
                      r.seconds, r.scoreMean, r.scoreSpread, r.marginMean, r.scoreSpread,
                      r.chainsMean, r.slips, r.unfinished);
        out << line;
    }
}

void BalanceTable::writeSummary(std::ostream& out) const {
    const std::vector<LevelRow> all = rows();
    char cell[64];
    out << "level  target  time";
    for (const std::string& p : profiles_) {
        // Names are cut or padded to 8 characters, which makes a heading 21 characters wide, the
        // same as a profile's cell in the rows below.
        std::snprintf(cell, sizeof cell, "  %-8.8s %4s %5s", p.c_str(), "win", "stars");
        out << cell;
    }
    out << "\n";
    // Takes one level per step, which needs each level to have a row for every profile, as
    // runBalance adds them. An empty table prints only the heading.
    for (std::size_t i = 0; i < all.size(); i += profiles_.size()) {
        std::snprintf(cell, sizeof cell, "%5d  %6d  %4.0f", all[i].level, all[i].target,
                      all[i].seconds);
        out << cell;
        for (std::size_t k = i; k < std::min(all.size(), i + profiles_.size()); ++k) {
            std::snprintf(cell, sizeof cell, "  %8s %3.0f%% %5.2f", "", 100.0 * all[k].winRate(),
                          all[k].meanStars());
            out << cell;
        }
        out << "\n";
    }
}

} // namespace balance
