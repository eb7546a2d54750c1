// The bot's eye: the board as a player sees it (a kind and a power in each cell) and the chain a
// profile picks from it, by the game's rules: one kind, wild fruits join any, neighbours in eight
// directions, at least three fruits. When no such chain is on the board it draws a plain pair,
// as a stuck player does to shake the board up.
#pragma once

#include "balance/BotProfile.h"
#include "runtime/Random.h"

#include <array>
#include <string>
#include <vector>

namespace balance {

struct CellAt {
    int x = 0;
    int y = 0;
    bool operator==(const CellAt&) const = default;
};

struct BoardCell {
    // -1 an empty cell; 8 the wild fruit.
    int kind = -1;
    // 0 plain; 1 row, 2 column, 3 both, 4 wild.
    int power = 0;
};

struct BoardView {
    static constexpr int kSize = 7;
    static constexpr int kWild = 8;
    std::array<std::array<BoardCell, kSize>, kSize> cells{}; // [x][y], y = 0 at the bottom

    const BoardCell& at(CellAt c) const { return cells[c.x][c.y]; }
    // Rows from the top (row 6) down, each cell a kind digit and a power letter as the board
    // print writes them ("3- 5- 1r ..."); for tests.
    static BoardView fromRows(const std::array<std::string, kSize>& rows);
};

using Chain = std::vector<CellAt>;

// What the expert counts a chain as worth; the others compare lengths.
double chainValue(const BoardView& board, const Chain& chain);

// The chain this profile draws now; empty when the board offers not even a pair.
Chain chooseChain(const BoardView& board, const BotProfile& profile, rt::Random& random);

} // namespace balance
