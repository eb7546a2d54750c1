/*
 * Closes the gaps in a board and then plans where returning fruits land. settle changes the board
 * it is given; refill expects that settled board and only reads it, using lowestEmpty on a copy.
 */
#include "rules/Settle.h"

namespace rules {

Falls settle(Board& board) {
    Falls falls;
    // Bottom row first, so everything under a fruit has already dropped: with rows 0 and 1 empty,
    // the fruit of row 2 lands in 0 and that of row 3 in 1.
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (board[x][y].empty()) {
                continue;
            }
            int to = y;
            for (int below = y - 1; below >= 0; --below) {
                if (board[x][below].empty()) {
                    to = below;
                }
            }
            if (to != y) {
                board[x][to] = board[x][y];
                board[x][y] = {};
                falls.moves[falls.count++] = {
                    {static_cast<std::int8_t>(x), static_cast<std::int8_t>(y)},
                    {static_cast<std::int8_t>(x), static_cast<std::int8_t>(to)}};
            }
        }
    }
    return falls;
}

int lowestEmpty(const Board& board, int x) {
    int row = kSize;
    for (int y = kSize - 1; y >= 0; --y) {
        if (board[x][y].empty()) {
            row = y;
        }
    }
    return row;
}

Refill refill(const Board& settled, const std::array<int, kSize>& returning) {
    Refill plan;
    int most = 0;
    for (int x = 0; x < kSize; ++x) {
        if (returning[x] <= 0) {
            continue;
        }
        Board column = settled;
        for (int i = 0; i < returning[x]; ++i) {
            const int row = lowestEmpty(column, x);
            if (row >= kSize) {
                plan.left[x] = returning[x] - i;
                break;
            }
            // Any non-empty kind will do: it makes the next lowestEmpty look higher.
            column[x][row].kind = 0; // taken
            plan.rows[x][plan.count[x]++] = static_cast<std::int8_t>(row);
        }
        // Compares the fruits asked for, not those placed, but a column that placed none can't
        // carry the unlock.
        if (plan.count[x] > 0 && returning[x] >= most) {
            most = returning[x];
            plan.unlockColumn = x;
        }
    }
    return plan;
}

} // namespace rules
