/*
 * Grows, shrinks and scores a chain of board cells. The chain keeps its cells in joining order
 * plus the kind it accepts, where kEmpty leaves the kind open. canJoin and backsOut only answer
 * questions; join and backOut change the chain without checking, so callers must ask first.
 * release and keptWhenCleared read the board, so the chained fruit must still be there.
 */
#include "rules/Chain.h"

namespace rules {

bool Chain::holds(Cell c) const {
    for (int i = 0; i < length; ++i) {
        if (cells[i] == c) {
            return true;
        }
    }
    return false;
}

bool canJoin(const Board& board, const Chain& chain, Cell c) {
    if (!onBoard(c.x, c.y) || at(board, c).empty() || chain.holds(c)) {
        return false;
    }
    if (chain.length == 0) {
        return true;
    }
    const std::int32_t kind = at(board, c).kind;
    return touching(chain.last(), c) &&
           (chain.kind == kEmpty || kind == chain.kind || kind == kWild);
}

void join(Chain& chain, const Board& board, Cell c) {
    const std::int32_t kind = at(board, c).kind;
    // A wild leaves the kind alone: after kind 3 and a wild, the chain still takes only 3 or a
    // wild.
    if (kind != kWild) {
        chain.kind = kind;
    }
    chain.cells[chain.length++] = c;
}

bool backsOut(const Chain& chain, Cell c) {
    return chain.length >= 2 && chain.cells[chain.length - 2] == c;
}

void backOut(Chain& chain, const Board& board) {
    --chain.length;
    // Back to one wild fruit, the chain may take any kind again.
    if (chain.length == 1 && at(board, chain.cells[0]).kind == kWild) {
        chain.kind = kEmpty;
    }
}

Release release(const Board& board, const Chain& chain) {
    const int count = chain.length;
    if (count <= 1) {
        return {};
    }
    if (count == 2) {
        // One power in a pair is enough to give the same empty release as a single fruit.
        const bool power = at(board, chain.cells[0]).power != code(Power::None) ||
                           at(board, chain.cells[1]).power != code(Power::None);
        return power ? Release{} : Release{ReleaseKind::Pair, kPairScore, PowerMade::None};
    }
    Release r{ReleaseKind::Clear, perFruit(count), PowerMade::None};
    if (count >= kWildPowerLength) {
        r.power = PowerMade::Wild;
    } else if (count >= kCrossPowerLength) {
        r.power = PowerMade::Cross;
    } else if (count >= kLinePowerLength) {
        r.power = PowerMade::RowOrColumn;
    }
    return r;
}

// With wilds at indexes 1 and 4, index 1 gives false and index 4 gives true.
bool keptWhenCleared(const Board& board, const Chain& chain, int index) {
    if (at(board, chain.cells[index]).kind != kWild) {
        return false;
    }
    for (int i = 0; i < index; ++i) {
        if (at(board, chain.cells[i]).kind == kWild) {
            return true;
        }
    }
    return false;
}

} // namespace rules
