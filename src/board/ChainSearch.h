// The moves a board at rest offers, read from the kinds and powers of its cells alone: whether
// any chain the release would clear exists, and one of the longest. A chain joins neighbouring
// cells (diagonals too) whose plain kinds are all one, wild fruits joining any; the release
// clears it from three fruits, or a pair of plain fruits. Everything lives in fixed arrays, so
// asking costs no heap.
#pragma once

#include <array>
#include <cstdint>

namespace chain_search {

inline constexpr int kSize = 7;
inline constexpr int kCells = kSize * kSize;
inline constexpr std::int32_t kEmpty = -1;
inline constexpr std::int32_t kWild = 8;

struct CellFruit {
    std::int32_t kind = kEmpty;
    std::int32_t power = 0;
};

// Indexed [column][row], row 0 at the bottom, as the board is.
using Cells = std::array<std::array<CellFruit, kSize>, kSize>;

struct CellAt {
    std::int8_t x = 0;
    std::int8_t y = 0;
};

struct Chain {
    std::array<CellAt, kCells> cells{};
    int length = 0;
    // A power fruit is among the cells.
    bool reachesPower = false;
};

// True when the release of some chain on the board would clear it.
bool hasMove(const Cells& board);

// One of the longest clearable chains, preferring one through a power fruit; length 0 when the
// board has no move. The search gives up widening after a fixed number of steps, so a huge
// one-kind board answers in bounded time with a long chain, if not provably the longest.
Chain bestChain(const Cells& board);

} // namespace chain_search
