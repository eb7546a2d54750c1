/*
 * Passes the board's requests on to the play session, the settle pass and the registered chain,
 * looking them up in the game context on each call because any of the parts may be absent.
 */
#include "board/ChainLink.h"

#include "board/SettlePass.h"
#include "session/Context.h"

namespace chain_link {

bool present() {
    return game::context().parts.chainLink != nullptr;
}

bool locked() {
    const SettlePass* settle = game::context().parts.settle;
    // The enabled settle pass counts as a lock of its own, whatever the session says.
    return !present() || game::play().boardLocked() || (settle != nullptr && settle->enabled());
}

void takeLock() {
    if (present()) {
        game::play().lockBoard();
    }
}

void endLock() {
    if (present()) {
        game::play().unlockBoard();
    }
}

void rearmSettle(float seconds) {
    if (present() && game::context().parts.settle != nullptr) {
        game::context().parts.settle->secondsToSettle = seconds;
    }
}

void firePower(std::int32_t power, rt::Vec2 cell, rt::Vec3 position) {
    if (ChainLink* chain = game::context().parts.chainLink) {
        chain->firePower(power, cell, position);
    }
}

bool inDrawnChain(const rt::SceneObject& fruit) {
    const ChainLink* chain = game::context().parts.chainLink;
    // Once the board locks, the chain is resolving and no longer being drawn.
    return chain != nullptr && !game::play().boardLocked() && chain->inDrawnChain(fruit);
}

} // namespace chain_link
