// What a firing power clears, and how the board settles and refills, on board values.
#include "rules/Powers.h"
#include "rules/Settle.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace rules;

Board full(std::int32_t kind) {
    Board b{};
    for (auto& column : b) {
        for (Fruit& f : column) {
            f.kind = kind;
        }
    }
    return b;
}

// Only the first length entries are read. Plain pairs let a check compare the cells and their
// order together.
std::vector<std::pair<int, int>> cellsOf(const Line& line) {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < line.length; ++i) {
        out.emplace_back(line.cells[i].x, line.cells[i].y);
    }
    return out;
}

TEST(PowerRules, LinesRunFromTheFruitToTheEdgePassingOverTheChainAndEmptyCells) {
    // Lines from (3,3) meet both exceptions: going left skips the hole at (1,3), and going right
    // skips the chained fruit at (5,3), yet both go on to the edge. The starting cell is never
    // part of its line.
    Board b = full(2);
    b[1][3] = {};           // empty
    b[5][3].inChain = true; // being cleared with the chain
    using V = std::vector<std::pair<int, int>>;
    EXPECT_EQ(cellsOf(lineClear(b, {3, 3}, {-1, 0})), (V{{2, 3}, {0, 3}}));
    EXPECT_EQ(cellsOf(lineClear(b, {3, 3}, {1, 0})), (V{{4, 3}, {6, 3}}));
    EXPECT_EQ(cellsOf(lineClear(b, {3, 3}, {0, -1})), (V{{3, 2}, {3, 1}, {3, 0}}));
    // A fruit already at the edge has an empty line, not an error.
    EXPECT_EQ(cellsOf(lineClear(b, {0, 6}, {0, 1})), V{});

    struct Case {
        Power power;
        int directions;
    };
    for (const Case c : {Case{Power::Row, 2}, Case{Power::Column, 2}, Case{Power::Cross, 4},
                         Case{Power::Wild, 0}, Case{Power::None, 0}}) {
        EXPECT_EQ(directionsOf(c.power).count, c.directions) << code(c.power);
    }
    // The order of the steps is part of the rule, not only their number.
    EXPECT_EQ(directionsOf(Power::Row).steps[0].dx, -1) << "left first";
    EXPECT_EQ(directionsOf(Power::Column).steps[0].dy, -1) << "towards row 0 first";
}

TEST(PowerRules, TheWildPowerTakesTheChainsKindButNeverTheOtherWildFruits) {
    Board b = full(3);
    b[0][0].kind = kWild;
    b[2][2].kind = 5;
    b[4][4].inChain = true;
    // All but three cells go: the wild fruit, the 5 and the fruit already in the chain.
    EXPECT_EQ(kindClear(b, 3).length, kCells - 3);
    EXPECT_EQ(kindClear(b, 5).length, 1);
    EXPECT_EQ(kindClear(b, kEmpty).length, 0) << "a chain of wild fruits only has no kind";
}

TEST(SettleRules, FruitsFallIntoTheGapsAndTheClearedComeBackFromTheTop) {
    Board b = full(1);
    // Column 2 loses rows 0 and 3; column 5 loses row 6.
    b[2][0] = {};
    b[2][3] = {};
    b[5][6] = {};
    // Marks the top fruit so its fall can be followed: with two gaps below, it goes from row 6 to
    // row 4.
    b[2][6].kind = 4;
    const Falls falls = settle(b);
    EXPECT_EQ(b[2][4].kind, 4) << "the top fruit fell two rows";
    EXPECT_TRUE(b[2][5].empty());
    EXPECT_TRUE(b[2][6].empty());
    ASSERT_GT(falls.count, 0);
    // Moves are listed from the bottom up, so each fruit falls into a cell that is already free.
    EXPECT_EQ(falls.moves[0].from, (Cell{2, 1})) << "the bottom row moves first";
    EXPECT_EQ(falls.moves[0].to, (Cell{2, 0}));

    // How many cleared fruits each column gets back, set here by hand to match the gaps.
    std::array<int, kSize> returning{};
    returning[2] = 2;
    returning[5] = 1;
    const Refill plan = refill(b, returning);
    EXPECT_EQ(plan.count[2], 2);
    // New fruits take the gaps from the lowest up, here rows 5 and 6.
    EXPECT_EQ(plan.rows[2][0], 5);
    EXPECT_EQ(plan.rows[2][1], 6);
    EXPECT_EQ(plan.rows[5][0], 6);
    EXPECT_EQ(plan.unlockColumn, 2) << "the column that takes the most";

    // A tie goes to the later column; nothing returning unlocks nothing.
    returning[5] = 2;
    // A second gap gives column 5 room for both its fruits, so it ties with column 2.
    b[5][5] = {};
    EXPECT_EQ(refill(b, returning).unlockColumn, 5);
    EXPECT_EQ(refill(b, {}).unlockColumn, -1);
}

TEST(SettleRules, AColumnWithoutRoomTakesNoMoreThanItHas) {
    Board b = full(1);
    b[6][6] = {};
    std::array<int, kSize> returning{};
    returning[6] = 2;
    const Refill plan = refill(b, returning);
    // Two fruits return to one gap: one is placed and the other is reported as left over, not
    // dropped.
    EXPECT_EQ(plan.count[6], 1);
    EXPECT_EQ(plan.left[6], 1);
    // A full column answers with kSize, one past the top row, so callers must check before using
    // it as a row.
    EXPECT_EQ(lowestEmpty(full(0), 3), kSize);
}

} // namespace
