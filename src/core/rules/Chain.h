// A chain and what its release does, decided from the fruits it holds alone.
//
// Joining: a fruit joins when it touches the chain's last fruit (diagonals too), is not in the
// chain already, and is of the chain's kind or wild; the first plain fruit fixes the kind.
// Backing out: touching the fruit before the last takes the last one out.
// Releasing: one fruit, or a pair with a power fruit, is let go (nothing cleared); a plain pair
// costs points; three and more clear, every fruit worth the same (more the longer the chain),
// and from six the first fruit comes back as a power fruit. The second and later wild fruits of
// a cleared chain stay on the board and score nothing.
#pragma once

#include "rules/Board.h"

#include <array>
#include <cstdint>

namespace rules {

struct Chain {
    std::array<Cell, kCells> cells{};
    // The fruit at each cell as it joined.
    std::array<Fruit, kCells> fruits{};
    int length = 0;
    // kEmpty while only wild fruits have joined. Kept after the release, until the next chain
    // begins: the wild fruit's power clears the kind of the chain that set it off.
    std::int32_t kind = kEmpty;

    bool holds(Cell c) const;
    Cell last() const { return cells[length - 1]; }
};

// Whether `fruit`, at `c`, may join.
bool canJoin(const Chain& chain, Cell c, const Fruit& fruit);
// It joins (canJoin must hold).
void join(Chain& chain, Cell c, const Fruit& fruit);
// The cell before the last: touching it backs the last fruit out.
bool backsOut(const Chain& chain, Cell c);
void backOut(Chain& chain);

// Chains this long leave a power fruit: a row or a column from 6, the cross at 8, the wild
// fruit from 9.
inline constexpr int kLinePowerLength = 6;
inline constexpr int kCrossPowerLength = 8;
inline constexpr int kWildPowerLength = 9;
// A pair costs points rather than earning them.
inline constexpr std::int32_t kPairScore = -5;

// Points for each fruit a chain of `count` clears (3 and up).
constexpr std::int32_t perFruit(std::int32_t count) {
    return 10 * count - 20;
}

// The release's own points for a chain of `count` fruits, `wilds` of them wild; `anyPower`: a
// power fruit is among them (a pair with one is let go).
constexpr std::int32_t releasePoints(std::int32_t count, std::int32_t wilds, bool anyPower) {
    if (count < 2) {
        return 0;
    }
    if (count == 2) {
        return anyPower ? 0 : 2 * kPairScore;
    }
    const std::int32_t kept = wilds > 1 ? wilds - 1 : 0;
    return perFruit(count) * (count - kept);
}

enum class ReleaseKind {
    LetGo, // nothing is cleared: the chain goes, the board stays
    Pair,  // two plain fruits cleared at a cost
    Clear, // three or more cleared
};

// The power fruit a release leaves where the chain began. RowOrColumn is drawn at random by the
// caller (from the game's generator, where it always was).
enum class PowerMade { None, RowOrColumn, Cross, Wild };

struct Release {
    ReleaseKind kind = ReleaseKind::LetGo;
    // What each cleared fruit scores.
    std::int32_t perFruit = 0;
    PowerMade power = PowerMade::None;
};

Release release(const Chain& chain);

// Whether the chain's fruit at `index` stays on the board as the chain is cleared: a wild fruit
// after the chain's first wild fruit.
bool keptWhenCleared(const Chain& chain, int index);

} // namespace rules
