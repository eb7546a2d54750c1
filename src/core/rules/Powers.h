// What a power fruit clears when it is cleared itself, on a board value: its lines, walked away
// from the fruit one direction at a time, or every fruit of the chain's kind. Cells that are empty
// or in the chain being cleared are passed over. Each direction is a list of its own: the game
// clears the lists side by side, a fruit at a time, and a power fruit cleared on the way fires in
// its turn.
#pragma once

#include "rules/Board.h"

#include <array>

namespace rules {

struct Line {
    std::array<Cell, kSize> cells{};
    int length = 0;
};

struct Direction {
    int dx = 0;
    int dy = 0;
};

// The directions a power clears, in the order they start: a row is left then right, a column
// towards row 0 then towards row 6, the cross all four in that order. None for other powers.
struct Directions {
    std::array<Direction, 4> steps{};
    int count = 0;
};
Directions directionsOf(Power power);

// The cells from `from` (not included) to the board's edge in one direction.
Line lineClear(const Board& board, Cell from, Direction step);

struct KindClear {
    std::array<Cell, kCells> cells{};
    int length = 0;
};
// Every fruit of `kind`, column by column, bottom up. The chain's kind is never the wild one
// (kEmpty while only wild fruits joined, and no fruit is of that kind), so the wild fruit's clear
// never takes the other wild fruits.
KindClear kindClear(const Board& board, std::int32_t kind);

} // namespace rules
