/*
 * Picks the fruits a power takes out by reading the board alone. directionsOf gives the steps, and
 * lineClear walks one of them outward from the fruit. kindClear scans the whole board instead, and
 * both pass over the same cells.
 */
#include "rules/Powers.h"

namespace rules {

namespace {

bool clearable(const Fruit& f) {
    return !f.empty() && !f.inChain;
}

} // namespace

Directions directionsOf(Power power) {
    switch (power) {
    case Power::Row:
        return {{{{-1, 0}, {1, 0}}}, 2};
    case Power::Column:
        return {{{{0, -1}, {0, 1}}}, 2};
    case Power::Cross:
        return {{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}}, 4};
    default:
        return {};
    }
}

// The step must not be zero, as only leaving the board ends the walk. A skipped cell doesn't stop
// it: going left from x = 3 with x = 2 empty still lists 1, then 0.
Line lineClear(const Board& board, Cell from, Direction step) {
    Line line;
    for (int x = from.x + step.dx, y = from.y + step.dy; onBoard(x, y);
         x += step.dx, y += step.dy) {
        if (clearable(board[x][y])) {
            line.cells[line.length++] = {static_cast<std::int8_t>(x), static_cast<std::int8_t>(y)};
        }
    }
    return line;
}

KindClear kindClear(const Board& board, std::int32_t kind) {
    KindClear clear;
    for (int x = 0; x < kSize; ++x) {
        for (int y = 0; y < kSize; ++y) {
            if (clearable(board[x][y]) && board[x][y].kind == kind) {
                clear.cells[clear.length++] = {static_cast<std::int8_t>(x),
                                               static_cast<std::int8_t>(y)};
            }
        }
    }
    return clear;
}

} // namespace rules
