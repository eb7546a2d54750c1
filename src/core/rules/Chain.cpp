/*
 * Applies the chain's rules to a plain value, without looking at the board. The caller asks
 * canJoin before join and backsOut before backOut, because the changing functions do not check
 * again. Once the chain is let go, release gives the outcome and keptWhenCleared answers for each
 * fruit.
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

bool canJoin(const Chain& chain, Cell c, const Fruit& fruit) {
    if (!onBoard(c.x, c.y) || fruit.empty() || chain.holds(c)) {
        return false;
    }
    if (chain.length == 0) {
        return true;
    }
    return touching(chain.last(), c) &&
           (chain.kind == kEmpty || fruit.kind == chain.kind || fruit.kind == kWild);
}

void join(Chain& chain, Cell c, const Fruit& fruit) {
    // A wild fruit leaves the kind as it was, so a chain of one kind stays bound to it.
    if (fruit.kind != kWild) {
        chain.kind = fruit.kind;
    }
    chain.fruits[chain.length] = fruit;
    chain.cells[chain.length++] = c;
}

bool backsOut(const Chain& chain, Cell c) {
    // The length check also keeps the index from going below zero.
    return chain.length >= 2 && chain.cells[chain.length - 2] == c;
}

void backOut(Chain& chain) {
    --chain.length;
    // Back to one wild fruit, the chain may take any kind again.
    if (chain.length == 1 && chain.fruits[0].kind == kWild) {
        chain.kind = kEmpty;
    }
}

Release release(const Chain& chain) {
    const int count = chain.length;
    if (count <= 1) {
        return {};
    }
    if (count == 2) {
        const bool power = chain.fruits[0].power != code(Power::None) ||
                           chain.fruits[1].power != code(Power::None);
        return power ? Release{} : Release{ReleaseKind::Pair, kPairScore, PowerMade::None};
    }
    Release r{ReleaseKind::Clear, perFruit(count), PowerMade::None};
    // Tested from the longest down, since a chain of 9 passes all three limits and must take the
    // first.
    if (count >= kWildPowerLength) {
        r.power = PowerMade::Wild;
    } else if (count >= kCrossPowerLength) {
        r.power = PowerMade::Cross;
    } else if (count >= kLinePowerLength) {
        r.power = PowerMade::RowOrColumn;
    }
    return r;
}

bool keptWhenCleared(const Chain& chain, int index) {
    if (chain.fruits[index].kind != kWild) {
        return false;
    }
    for (int i = 0; i < index; ++i) {
        if (chain.fruits[i].kind == kWild) {
            return true;
        }
    }
    return false;
}

} // namespace rules
