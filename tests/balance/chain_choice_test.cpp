// What each profile picks from a board it is shown, and that every pick is a chain the game
// accepts.
#include "balance/ChainChoice.h"

#include <gtest/gtest.h>
#include <set>

namespace balance {
namespace {

// A snake of eight 1s through a board where no other kind has a chain of three.
const std::array<std::string, 7> kSnakeOfEight = {
    "1- 1- 1- 1- 2- 3- 4-", //
    "2- 3- 4- 1- 5- 6- 0-", //
    "5- 6- 0- 1- 2- 3- 4-", //
    "2- 3- 4- 1- 5- 6- 0-", //
    "5- 6- 0- 1- 3- 4- 5-", //
    "2- 3- 4- 5- 6- 0- 2-", //
    "5- 6- 0- 2- 3- 4- 5-",
};

// A plain chain of five 1s and a chain of four 2s through a row power fruit.
const std::array<std::string, 7> kPowerOrLength = {
    "1- 1- 1- 1- 1- 3- 4-", //
    "3- 4- 5- 6- 0- 5- 6-", //
    "2r 2- 2- 2- 5- 6- 0-", //
    "3- 4- 5- 6- 0- 3- 4-", //
    "5- 6- 0- 3- 4- 5- 6-", //
    "3- 4- 5- 6- 0- 3- 4-", //
    "5- 6- 0- 3- 4- 5- 6-",
};

bool isNeighbour(CellAt a, CellAt b) {
    return (a.x != b.x || a.y != b.y) && std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
}

// Empty when the game would take it as a chain; else why not.
std::string chainFault(const BoardView& board, const Chain& chain) {
    std::set<std::pair<int, int>> cells;
    int kind = -1;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const BoardCell& c = board.at(chain[i]);
        if (!cells.insert({chain[i].x, chain[i].y}).second) {
            return "a cell twice";
        }
        if (i > 0 && !isNeighbour(chain[i - 1], chain[i])) {
            return "a gap";
        }
        if (c.kind != BoardView::kWild) {
            if (kind >= 0 && c.kind != kind) {
                return "two kinds";
            }
            kind = c.kind;
        }
    }
    return chain.size() >= 2 ? "" : "too short";
}

// The named profile; with `allLooks` it looks at every start cell, so that only its rule of
// choice tells it from another.
BotProfile profile(const char* name, bool allLooks = false) {
    BotProfile p = *profileNamed(name);
    if (allLooks) {
        p.looks = 49;
    }
    return p;
}

TEST(ChainChoice, EachProfilePicksByItsOwnRule) {
    struct Case {
        const char* profile;
        bool allLooks;
        const std::array<std::string, 7>& rows;
        std::size_t minLength;
        std::size_t maxLength;
        bool throughPower;
    };
    const Case cases[] = {
        // The casual player does not see a chain longer than five.
        {"casual", false, kSnakeOfEight, 3, 5, false},
        // The regular player looks at a few start cells: mid-snake ones give a shorter chain.
        {"regular", false, kSnakeOfEight, 5, 8, false},
        {"expert", false, kSnakeOfEight, 8, 8, false},
        // Seeing both, the regular player takes length; the expert the power fruit's clear.
        {"regular", true, kPowerOrLength, 5, 5, false},
        {"expert", true, kPowerOrLength, 4, 4, true},
    };
    for (const Case& c : cases) {
        const BoardView board = BoardView::fromRows(c.rows);
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            rt::Random random(seed);
            const Chain chain = chooseChain(board, profile(c.profile, c.allLooks), random);
            SCOPED_TRACE(std::string(c.profile) + " seed " + std::to_string(seed));
            EXPECT_EQ(chainFault(board, chain), "");
            EXPECT_GE(chain.size(), c.minLength);
            EXPECT_LE(chain.size(), c.maxLength);
            bool power = false;
            for (const CellAt cell : chain) {
                power = power || board.at(cell).power != 0;
            }
            EXPECT_EQ(power, c.throughPower);
        }
    }
}

TEST(ChainChoice, AStuckBoardGetsAPlainPairOrNothing) {
    // No three of a kind touch; the only plain pair is the two 6s (the 0s hold a power fruit).
    const BoardView pairs = BoardView::fromRows({
        "0r 0- 1- 2- 3- 4- 5-", //
        "2- 3- 4- 5- 6- 1- 2-", //
        "4- 5- 1- 2- 6- 3- 4-", //
        "1- 2- 3- 4- 5- 1- 2-", //
        "3- 4- 5- 1- 2- 3- 4-", //
        "5- 1- 2- 3- 4- 5- 1-", //
        "2- 3- 4- 5- 1- 2- 3-",
    });
    // Same, with the 6s parted.
    const BoardView none = BoardView::fromRows({
        "0r 0- 1- 2- 3- 4- 5-", //
        "2- 3- 4- 5- 6- 1- 2-", //
        "4- 5- 1- 2- 0- 3- 4-", //
        "1- 2- 3- 4- 5- 1- 2-", //
        "3- 4- 5- 1- 2- 3- 4-", //
        "5- 1- 2- 3- 4- 5- 1-", //
        "2- 3- 4- 5- 1- 2- 6-",
    });
    for (const BotProfile& p : standardProfiles()) {
        rt::Random random(3);
        const Chain pair = chooseChain(pairs, p, random);
        ASSERT_EQ(pair.size(), 2u) << p.name;
        EXPECT_EQ(pairs.at(pair[0]).kind, 6);
        EXPECT_EQ(chainFault(pairs, pair), "");
        EXPECT_TRUE(chooseChain(none, p, random).empty()) << p.name;
    }
}

TEST(ChainChoice, PicksOnDealtBoardsAreChainsTheGameTakes) {
    // Boards of few kinds with wild and power fruits, where long and branching chains abound.
    rt::Random deal(11);
    for (int n = 0; n < 200; ++n) {
        BoardView board;
        for (auto& column : board.cells) {
            for (BoardCell& c : column) {
                c.kind = deal.range(0, 10) == 0 ? BoardView::kWild : deal.range(0, 3);
                c.power = c.kind == BoardView::kWild ? 4 : (deal.range(0, 8) == 0 ? 1 : 0);
            }
        }
        for (const BotProfile& p : standardProfiles()) {
            rt::Random random(static_cast<std::uint64_t>(n));
            const Chain chain = chooseChain(board, p, random);
            ASSERT_EQ(chainFault(board, chain), "") << p.name << " board " << n;
            EXPECT_LE(static_cast<int>(chain.size()), p.maxLength);
        }
    }
}

} // namespace
} // namespace balance
