// The moves a board at rest offers, read from the kinds and powers of its cells alone: whether
// any chain the release would clear exists, and one of the longest. A chain joins neighbouring
// cells (diagonals too) whose plain kinds are all one, wild fruits joining any; the release
// clears it from three fruits, or a pair of plain fruits. Everything lives in fixed arrays, so
// asking costs no heap.
#pragma once

#include "rules/Board.h"

#include <array>
#include <cstdint>

namespace rules {

struct Move {
    std::array<Cell, kCells> cells{};
    int length = 0;
    // A power fruit is among the cells.
    bool reachesPower = false;
};

// True when the release of some chain on the board would clear it.
bool hasMove(const Board& board);

// One of the longest clearable chains, preferring one through a power fruit; length 0 when the
// board has no move. The search gives up widening after a fixed number of steps, so a huge
// one-kind board answers in bounded time with a long chain, if not provably the longest.
Move bestChain(const Board& board);

} // namespace rules
