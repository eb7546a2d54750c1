// The rules' board: a plain value of seven columns of seven cells, each empty or a fruit's kind
// and power, with whether the fruit is in the chain being cleared. The rules read and change only
// this; the scene's fruits are built from it and animate what the rules decide.
//
// No heap, no scene, no engine: a board is copied, compared and tested like a number.
#pragma once

#include <array>
#include <cstdint>

namespace rules {

inline constexpr int kSize = 7;
inline constexpr int kCells = kSize * kSize;
inline constexpr std::int32_t kEmpty = -1;
// The wild fruit's kind: it joins a chain of any kind.
inline constexpr std::int32_t kWild = 8;
// Plain kinds are 0 to 7; a level deals six to eight of them.
inline constexpr std::int32_t kPlainKinds = 8;

// What a fruit does when cleared: clear its row, its column, both lines through it (the cross), or
// every fruit of the chain's kind (the wild fruit's power). Stored as these numbers.
enum class Power : std::int32_t { None = 0, Row = 1, Column = 2, Cross = 3, Wild = 4 };

constexpr std::int32_t code(Power power) {
    return static_cast<std::int32_t>(power);
}

struct Fruit {
    std::int32_t kind = kEmpty;
    std::int32_t power = code(Power::None);
    // In the chain being cleared: the powers' clears pass over it.
    bool inChain = false;

    bool empty() const { return kind == kEmpty; }
    friend bool operator==(const Fruit&, const Fruit&) = default;
};

struct Cell {
    std::int8_t x = 0;
    std::int8_t y = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// Indexed [column][row], row 0 at the bottom.
using Board = std::array<std::array<Fruit, kSize>, kSize>;

constexpr bool onBoard(int x, int y) {
    return x >= 0 && x < kSize && y >= 0 && y < kSize;
}

// One of the eight cells around `a` (never `a` itself).
constexpr bool touching(Cell a, Cell b) {
    const int dx = a.x - b.x;
    const int dy = a.y - b.y;
    return (dx != 0 || dy != 0) && dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1;
}

inline const Fruit& at(const Board& board, Cell c) {
    return board[c.x][c.y];
}

} // namespace rules
