// The chain controller's side of what the board asks of it (board/ChainLink.h).
#include "board/ChainLink.h"

#include "chain/DropAll.h"
#include "chain/GameController.h"
#include "game/Context.h"

#include <algorithm>

namespace chain_link {

bool present() {
    return game::context().parts.chain != nullptr;
}

bool locked() {
    const GameController* controller = game::context().parts.chain;
    return controller == nullptr || controller->isProcess ||
           (controller->Drop != nullptr && controller->Drop->enabled());
}

void takeLock() {
    if (game::context().parts.chain != nullptr) {
        game::context().parts.chain->isProcess = true;
    }
}

void endLock() {
    if (game::context().parts.chain != nullptr) {
        game::context().parts.chain->isProcess = false;
    }
}

void rearmSettle(float seconds) {
    if (game::context().parts.chain != nullptr && game::context().parts.chain->Drop != nullptr) {
        game::context().parts.chain->Drop->timedrop = seconds;
    }
}

void firePower(std::int32_t power, rt::Vec2 cell, rt::Vec3 position) {
    if (game::context().parts.chain != nullptr) {
        game::context().parts.chain->FruitPowerProcess(power, cell, position);
    }
}

bool inDrawnChain(const rt::SceneObject& fruit) {
    const GameController* controller = game::context().parts.chain;
    if (controller == nullptr || controller->isProcess) {
        return false;
    }
    const auto& chain = controller->FruitCollectList;
    return std::find(chain.begin(), chain.end(), &fruit) != chain.end();
}

} // namespace chain_link
