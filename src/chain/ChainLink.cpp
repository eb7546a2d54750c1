// The chain controller's side of what the board asks of it (board/ChainLink.h).
#include "board/ChainLink.h"

#include "chain/DropAll.h"
#include "chain/GameController.h"

#include <algorithm>

namespace chain_link {

bool present() {
    return GameController::Action != nullptr;
}

// Without a controller the board counts as locked. It also stays locked while the Drop component
// is enabled, even if isProcess is already false.
bool locked() {
    const GameController* controller = GameController::Action;
    return controller == nullptr || controller->isProcess ||
           (controller->Drop != nullptr && controller->Drop->enabled());
}

void takeLock() {
    if (GameController::Action != nullptr) {
        GameController::Action->isProcess = true;
    }
}

void endLock() {
    if (GameController::Action != nullptr) {
        GameController::Action->isProcess = false;
    }
}

// Replaces the wait instead of adding to it, so the last of several calls decides.
void rearmSettle(float seconds) {
    if (GameController::Action != nullptr && GameController::Action->Drop != nullptr) {
        GameController::Action->Drop->timedrop = seconds;
    }
}

void firePower(std::int32_t power, rt::Vec2 cell, rt::Vec3 position) {
    if (GameController::Action != nullptr) {
        GameController::Action->FruitPowerProcess(power, cell, position);
    }
}

// False during a resolution even for fruits still in the list, because that chain is no longer
// being drawn. Fruits are matched by address, not by cell or kind.
bool inDrawnChain(const rt::SceneObject& fruit) {
    const GameController* controller = GameController::Action;
    if (controller == nullptr || controller->isProcess) {
        return false;
    }
    const auto& chain = controller->FruitCollectList;
    return std::find(chain.begin(), chain.end(), &fruit) != chain.end();
}

} // namespace chain_link
