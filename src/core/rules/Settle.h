// The board closing its gaps and filling up after a clear, on a board value: which fruits fall
// where, and which cells the fruits that come back take, column by column.
//
// Falling: row by row from the bottom, each fruit drops to the lowest empty cell below it.
// Refilling: the cleared fruits of a column come back into it (all but the one that became a
// power fruit), each into the lowest empty cell left; the last fruit of the column that takes
// the most (the later column of a tie) carries the unlock: the board is locked until it lands.
#pragma once

#include "rules/Board.h"

#include <array>

namespace rules {

struct Fall {
    Cell from;
    Cell to;
};

struct Falls {
    std::array<Fall, kCells> moves{};
    int count = 0;
};

// Moves the fruits of `board` down into the gaps and lists each move, in the order made.
Falls settle(Board& board);

// The lowest empty cell of column `x`, or kSize when the column is full.
int lowestEmpty(const Board& board, int x);

struct Refill {
    // Per column, the rows its returning fruits take, in their order.
    std::array<std::array<std::int8_t, kSize>, kSize> rows{};
    std::array<int, kSize> count{};
    // More fruits came back to a column than it had empty cells: the rest stay out.
    std::array<int, kSize> left{};
    // The column whose last fruit carries the unlock, or -1 when nothing falls.
    int unlockColumn = -1;
};

// `returning[x]`: how many cleared fruits come back to column x.
Refill refill(const Board& settled, const std::array<int, kSize>& returning);

} // namespace rules
