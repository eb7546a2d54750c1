// The chain controller's side of what the board asks of it (board/ChainLink.h).
#include "board/ChainLink.h"

#include "chain/ChainController.h"
#include "chain/SettlePass.h"
#include "game/Context.h"

#include <algorithm>

namespace chain_link {

bool present() {
    return game::context().parts.chain != nullptr;
}

bool locked() {
    const ChainController* controller = game::context().parts.chain;
    // With no controller the board counts as locked. An enabled settle pass locks it too, so
    // endLock() alone does not open the board until that pass is disabled.
    return controller == nullptr || controller->boardLocked ||
           (controller->Drop != nullptr && controller->Drop->enabled());
}

void takeLock() {
    if (game::context().parts.chain != nullptr) {
        game::context().parts.chain->boardLocked = true;
    }
}

void endLock() {
    if (game::context().parts.chain != nullptr) {
        game::context().parts.chain->boardLocked = false;
    }
}

// Sets only the countdown: a pass that is disabled stays disabled.
void rearmSettle(float seconds) {
    if (game::context().parts.chain != nullptr && game::context().parts.chain->Drop != nullptr) {
        game::context().parts.chain->Drop->secondsToSettle = seconds;
    }
}

void firePower(std::int32_t power, rt::Vec2 cell, rt::Vec3 position) {
    if (game::context().parts.chain != nullptr) {
        game::context().parts.chain->firePower(power, cell, position);
    }
}

bool inDrawnChain(const rt::SceneObject& fruit) {
    const ChainController* controller = game::context().parts.chain;
    // While the board is locked the answer is no even for a fruit still listed in chainFruits. A
    // missing controller also gives no here, though locked() then says yes.
    if (controller == nullptr || controller->boardLocked) {
        return false;
    }
    const auto& chain = controller->chainFruits;
    // Matched by address, so the argument must be the very object the list points to.
    return std::find(chain.begin(), chain.end(), &fruit) != chain.end();
}

} // namespace chain_link
