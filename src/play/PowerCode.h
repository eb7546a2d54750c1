// The power a fruit carries, as Fruit::power stores it: a row or a column clear, both
// lines through the fruit (the cross), or every fruit of the chain's kind (the wild fruit). The
// board, the chain, the effects and the bots all read it, so it lives with the play's shared
// state rather than in any one of them.
#pragma once

#include <cstdint>

enum class PowerCode : std::int32_t { None = 0, Row = 1, Column = 2, Cross = 3, Wild = 4 };

constexpr std::int32_t code(PowerCode power) {
    return static_cast<std::int32_t>(power);
}
