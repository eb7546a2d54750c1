// The chain's rules on a board value: who may join, backing out, and what a release does.
#include "rules/Chain.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace rules;

// A board from seven rows, top row first, one character a cell: a kind (0-7), 'W' a wild fruit,
// '.' empty; a power after a cell as r (row), c (column), x (cross), w (wild).
Board boardOf(const std::vector<std::string>& rows) {
    Board b{};
    for (int r = 0; r < kSize; ++r) {
        // Counts cells, not characters: spaces and power letters do not advance it, so columns
        // stay right however a row is spaced.
        int x = 0;
        for (std::size_t i = 0; i < rows[r].size(); ++i) {
            const char c = rows[r][i];
            if (c == ' ') {
                continue;
            }
            if (std::string("rcxw").find(c) != std::string::npos) {
                // The dash holds place 0, so r, c, x and w become 1 to 4. In "0r 0" the 0 fills
                // column 0 and moves x to 1, then r sets the power of column x - 1 = 0. A row
                // therefore cannot begin with a power letter.
                b[x - 1][kSize - 1 - r].power = static_cast<int>(std::string("-rcxw").find(c));
                continue;
            }
            // Text runs from the top down but row 0 is the bottom, so the first string lands in
            // row 6.
            Fruit& f = b[x][kSize - 1 - r];
            f.kind = c == '.' ? kEmpty : c == 'W' ? kWild : c - '0';
            ++x;
        }
    }
    return b;
}

// The cells the cases lean on are the wild fruits at (1,5) and (1,2) and the hole at (3,4).
const Board kBoard = boardOf({
    "0 0 1 1 2 2 3",
    "0 W 1 1 2 2 3",
    "0 0 1 . 2 2 3",
    "4 4 4 4 5 5 5",
    "4 W 4 4 5 5 5",
    "6 6 6 6 7 7 7",
    "6 6 6 6 7 7 7",
});

Chain chainOf(const Board& b, std::initializer_list<Cell> cells) {
    Chain c;
    for (Cell cell : cells) {
        // A failed check is reported but does not stop the join, so later failures may follow from
        // the first. The casts make the coordinates print as numbers, since 8-bit integers stream
        // as characters.
        EXPECT_TRUE(canJoin(c, cell, at(b, cell))) << int(cell.x) << "," << int(cell.y);
        join(c, cell, at(b, cell));
    }
    return c;
}

// Each refusal has one cause where it can. (2,3) touches (1,4) but is a 4 after a 0, and (0,6)
// touches (0,5) and shares its kind but is already in the chain.
TEST(ChainRules, WhoMayJoin) {
    struct Case {
        const char* what;
        std::vector<Cell> before;
        Cell next;
        bool joins;
    };
    // Row 6 is the top row: (0,6) is the top-left 0.
    const Case cases[] = {
        {"any fruit starts a chain", {}, {3, 3}, true},
        {"an empty cell starts nothing", {}, {3, 4}, false},
        {"a neighbour of the kind", {{0, 6}}, {0, 5}, true},
        {"a diagonal neighbour of the kind", {{0, 5}}, {1, 4}, true},
        {"a cell two away", {{0, 6}}, {0, 4}, false},
        {"a neighbour of another kind", {{1, 6}}, {2, 6}, false},
        {"the same fruit again", {{0, 6}, {1, 6}}, {1, 6}, false},
        {"a fruit of the chain further back", {{0, 6}, {1, 6}, {0, 5}}, {0, 6}, false},
        {"a wild fruit joins any kind", {{0, 6}}, {1, 5}, true},
        {"after a wild fruit the first kind holds", {{1, 5}, {1, 4}}, {2, 3}, false},
        {"a chain of only wild fruits takes any kind", {{1, 2}}, {0, 2}, true},
    };
    for (const Case& c : cases) {
        Chain chain;
        for (Cell cell : c.before) {
            // The earlier fruits join unchecked, so a case tests only the last question.
            join(chain, cell, at(kBoard, cell));
        }
        EXPECT_EQ(canJoin(chain, c.next, at(kBoard, c.next)), c.joins) << c.what;
    }
}

TEST(ChainRules, BackingOutAndTheKindOfAChainOfWildFruits) {
    // A wild fruit followed by a 4: the kind comes from the first fruit that is not wild.
    Chain chain = chainOf(kBoard, {{1, 2}, {1, 3}});
    EXPECT_EQ(chain.kind, 4);
    // Backing out means returning to the last fruit but one. Staying on the last fruit, as the
    // next line does, is not backing out.
    EXPECT_TRUE(backsOut(chain, {1, 2}));
    EXPECT_FALSE(backsOut(chain, {1, 3}));
    backOut(chain);
    EXPECT_EQ(chain.length, 1);
    EXPECT_EQ(chain.kind, kEmpty) << "back to one wild fruit, any kind may follow";
    // (0,1) is a 6, so it could not have joined while the chain's kind was 4.
    EXPECT_TRUE(canJoin(chain, {0, 1}, at(kBoard, {0, 1})));
}

TEST(ChainRules, WhatAReleaseDoes) {
    const Board powered = boardOf({
        "0r 0 0 0 0 0 0",
        "0 0 0 0 0 0 0",
        "0 0 0 0 0 0 0",
        "0 0 0 0 0 0 0",
        "0 0 0 0 0 0 0",
        "0 0 0 0 0 0 0",
        "0 0 0 0 0 0 0",
    });
    // Runs along row 0 and then up, seven to a row. The eighth fruit, (0,1), is no neighbour of
    // the seventh, (6,0), which is why it uses join without asking canJoin: a release depends on
    // the length, not the path.
    const auto snake = [&](int length, const Board& b) {
        Chain c;
        for (int i = 0; i < length; ++i) {
            const Cell cell{static_cast<std::int8_t>(i % 7), static_cast<std::int8_t>(i / 7)};
            join(c, cell, at(b, cell));
        }
        return c;
    };
    struct Case {
        int length;
        bool withPower;
        ReleaseKind kind;
        std::int32_t perFruit;
        PowerMade power;
    };
    // From three fruits on, each is worth 10 * (length - 2), so 3 gives 10 and 20 gives 180. The
    // rows sit on both sides of each step in the power made: 5 and 6, 7 and 8, 8 and 9.
    const Case cases[] = {
        {1, false, ReleaseKind::LetGo, 0, PowerMade::None},
        {2, false, ReleaseKind::Pair, kPairScore, PowerMade::None},
        {3, false, ReleaseKind::Clear, 10, PowerMade::None},
        {5, false, ReleaseKind::Clear, 30, PowerMade::None},
        {6, false, ReleaseKind::Clear, 40, PowerMade::RowOrColumn},
        {7, false, ReleaseKind::Clear, 50, PowerMade::RowOrColumn},
        {8, false, ReleaseKind::Clear, 60, PowerMade::Cross},
        {9, false, ReleaseKind::Clear, 70, PowerMade::Wild},
        {20, false, ReleaseKind::Clear, 180, PowerMade::Wild},
    };
    const Board plain = boardOf(std::vector<std::string>(7, "0 0 0 0 0 0 0"));
    for (const Case& c : cases) {
        const Release r = release(snake(c.length, plain));
        EXPECT_EQ(r.kind, c.kind) << c.length;
        EXPECT_EQ(r.perFruit, c.perFruit) << c.length;
        EXPECT_EQ(r.power, c.power) << c.length;
    }
    // A pair holding a power fruit is let go: its power is not spent on a pair.
    Chain pair;
    // The fruit at (0,6) carries the row power. The same length without a power is a Pair in the
    // table above.
    join(pair, {0, 6}, at(powered, {0, 6}));
    join(pair, {1, 6}, at(powered, {1, 6}));
    EXPECT_EQ(release(pair).kind, ReleaseKind::LetGo);
}

// Only the first wild fruit, at index 0, is cleared with the ordinary ones. Those at 1 and 3 stay
// on the board, so three of the five fruits score.
TEST(ChainRules, TheSecondAndLaterWildFruitsStayAndTheirPointsWithThem) {
    const Board wilds = boardOf({
        "W W 3 W 3 . .",
        ". . . . . . .",
        ". . . . . . .",
        ". . . . . . .",
        ". . . . . . .",
        ". . . . . . .",
        ". . . . . . .",
    });
    const Chain chain = chainOf(wilds, {{0, 6}, {1, 6}, {2, 6}, {3, 6}, {4, 6}});
    std::vector<bool> kept;
    for (int i = 0; i < chain.length; ++i) {
        kept.push_back(keptWhenCleared(chain, i));
    }
    EXPECT_EQ(kept, (std::vector<bool>{false, true, false, true, false}));
    // Points per fruit follow the full length of five, 30 each, but are paid only for the three
    // cleared: 90.
    EXPECT_EQ(releasePoints(5, 3, false), perFruit(5) * 3);
    // With the last argument set a pair earns nothing, just as a pair that is let go; without it
    // both fruits earn the pair score.
    EXPECT_EQ(releasePoints(2, 0, true), 0);
    EXPECT_EQ(releasePoints(2, 0, false), 2 * kPairScore);
}

} // namespace
