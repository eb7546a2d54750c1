// What a released chain does: the chain-length rule and the timed clearing of its fruits while
// the board is locked; the settle pass then asks the board for the drop and refill.
#include "audio/Sound.h"
#include "board/BoardState.h"
#include "board/Fruit.h"
#include "board/FruitSpawner.h"
#include "board/SettlePass.h"
#include "chain/ChainController.h"
#include "effects/ClearFeedback.h"
#include "effects/EffectSpawner.h"
#include "rules/Chain.h"
#include "rules/Settle.h"
#include "runtime/GameServices.h"
#include "runtime/Random.h"
#include "session/Context.h"
#include "settings/Settings.h"

namespace {

// The settle waits this long after a release before its first re-arm.
constexpr float kFirstSettleWait = 1.0f;

} // namespace

void ChainController::release(std::int32_t count) {
    if (count <= 0) {
        return;
    }
    const rules::Release decided = rules::release(chain_);
    if (decided.kind == rules::ReleaseKind::LetGo) {
        // Nothing is cleared: the chain goes whole, or it would take its own fruit again at the
        // next touch.
        letGoChain();
        return;
    }
    pointsPerFruit = decided.perFruit;
    game::context().playRecords.chainCleared(count);
    if (decided.kind == rules::ReleaseKind::Pair) {
        clearChain(false, 0);
        return;
    }
    if (game::context().parts.feedback != nullptr) {
        game::context().parts.feedback->praise(count);
    }
    switch (decided.power) {
    case rules::PowerMade::None:
        clearChain(false, 0);
        break;
    case rules::PowerMade::RowOrColumn:
        clearChain(true, rt::services::random().range(rules::code(rules::Power::Row),
                                                      rules::code(rules::Power::Cross)));
        break;
    case rules::PowerMade::Cross:
        clearChain(true, rules::code(rules::Power::Cross));
        break;
    case rules::PowerMade::Wild:
        clearChain(true, rules::code(rules::Power::Wild));
        break;
    }
}

void ChainController::clearChain(bool power, std::int32_t powertype) {
    auto& grid = game::context().parts.board->cells;
    for (rt::SceneObject* obj : chainFruits) {
        const rt::Vec2 cell = fruitOf(obj).cellPosition;
        grid[static_cast<int>(cell.x)][static_cast<int>(cell.y)] = nullptr;
    }
    startSequence(clearChainInTurn(power, powertype));
}

rt::Sequence ChainController::clearChainInTurn(bool power, std::int32_t powertype) {
    game::play().lockBoard();
    settlePass->setEnabled(true);
    if (game::context().parts.sound != nullptr) {
        game::context().parts.sound->blast();
    }
    settings::buzz(kChainBuzzMs);
    if (power) {
        fruitOf(chainFruits[0]).becomesPowerFruit = true;
    }
    for (std::size_t i = 0; i < chainFruits.size(); ++i) {
        clearChainFruit(static_cast<int>(i));
        if (i == 0) {
            // Armed after the first fruit, whose destruction (and any clear it fires) re-arms the
            // countdown at only 0.2 s: the settle pass counts down later in this same release
            // frame, and a frame of 0.2 s or more would run it out before the next fruit's turn,
            // so the board would refill while the chain is still being cleared.
            settlePass->secondsToSettle = kFirstSettleWait;
        }
        co_await rt::wait(kClearStep);
    }
    if (power) {
        makePowerFruit(chainFruits[0], powertype);
    }
    // Cleared; its kind stays for a wild fruit's power it has yet to set off.
    chainFruits.clear();
    chain_.length = 0;
}

void ChainController::clearChainFruit(int index) {
    rt::SceneObject* obj = chainFruits[static_cast<std::size_t>(index)];
    Fruit& fruit = fruitOf(obj);
    if (rules::keptWhenCleared(chain_, index)) {
        fruit.land();
        const rt::Vec2 cell = fruit.cellPosition;
        game::context().parts.board->cells[static_cast<int>(cell.x)][static_cast<int>(cell.y)] =
            obj;
        // A kept wild fruit counts as a step of the clearing: without this, a run of kept wild
        // fruits lets the settle start while the chain is still being cleared.
        settlePass->secondsToSettle = Fruit::kSettleAfterClear;
        return;
    }
    game::play().credit(pointsPerFruit);
    if (game::context().parts.effects != nullptr) {
        game::context().parts.effects->ScoreSpawn(*obj, pointsPerFruit);
    }
    fruit.destroy(Fruit::Cleared::ByChain);
}
