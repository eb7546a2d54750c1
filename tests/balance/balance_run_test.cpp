// A short run over a few levels: the CSV is whole and sound, the expert wins level 1, and the
// table does not depend on how many workers played it.
#include "balance/BalanceRun.h"
#include "runtime/Log.h"

#include <gtest/gtest.h>
#include <numeric>
#include <sstream>

namespace balance {
namespace {

RunPlan shortRun(int workers) {
    return {.firstLevel = 1,
            .lastLevel = 2,
            .plays = 2,
            .profiles = standardProfiles(),
            .workers = workers,
            .seed = 7,
            .stepSeconds = 1.0 / 60.0,
            .replayDir = {}};
}

std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string f; std::getline(in, f, ',');) {
        fields.push_back(f);
    }
    return fields;
}

TEST(BalanceRun, AShortRunWritesAWholeTableTheSameOnOneWorkerOrThree) {
    rt::setLogEcho(false);
    std::ostringstream one;
    runBalance(shortRun(1)).writeCsv(one);
    std::ostringstream three;
    runBalance(shortRun(3)).writeCsv(three);
    EXPECT_EQ(one.str(), three.str());

    std::istringstream csv(one.str());
    std::string line;
    std::getline(csv, line);
    const std::vector<std::string> header = split(line);
    EXPECT_EQ(line, BalanceTable::csvHeader());
    int rows = 0;
    while (std::getline(csv, line)) {
        const std::vector<std::string> f = split(line);
        ASSERT_EQ(f.size(), header.size()) << line;
        ++rows;
        const int level = std::stoi(f[0]);
        EXPECT_EQ(f[1], standardProfiles()[(rows - 1) % 3].name);
        EXPECT_EQ(level, 1 + (rows - 1) / 3);
        EXPECT_EQ(std::stoi(f[2]), 2);
        const double win = std::stod(f[3]);
        const double shares = std::stod(f[4]) + std::stod(f[5]) + std::stod(f[6]) + std::stod(f[7]);
        EXPECT_NEAR(shares, 1.0, 1e-3) << line;
        // The share of plays with no star is the share lost.
        EXPECT_NEAR(std::stod(f[4]), 1.0 - win, 1e-3) << line;
        EXPECT_EQ(std::stoi(f[9]), level == 1 ? 1500 : 1600);
        EXPECT_EQ(f[17], "0") << "a play never reached its result";
        if (level == 1 && f[1] == "expert") {
            EXPECT_EQ(win, 1.0);
        }
    }
    EXPECT_EQ(rows, 2 * 3);
}

} // namespace
} // namespace balance
