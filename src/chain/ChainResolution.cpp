// What a released chain does: the chain-length rule, the timed clearing of its fruits while the
// board is locked, and the drop and refill that the settle pass asks for.
#include "audio/Sound.h"
#include "board/Fruit.h"
#include "board/FruitSpawner.h"
#include "chain/ChainScore.h"
#include "chain/DropAll.h"
#include "chain/GameController.h"
#include "effects/ClearFeedback.h"
#include "effects/EffectSpawner.h"
#include "play/PowerCode.h"
#include "runtime/GameServices.h"
#include "runtime/Random.h"

namespace {

// Chains this long leave a power fruit: a line from 6, both lines at 8, the wild fruit from 9.
constexpr std::int32_t kLinePowerLength = 6;
constexpr std::int32_t kCrossPowerLength = 8;
constexpr std::int32_t kWildPowerLength = 9;
// The settle waits this long after a release before its first re-arm.
constexpr float kFirstSettleWait = 1.0f;

} // namespace

void GameController::FruitCollectProcess(std::int32_t count) {
    if (count <= 0) {
        return;
    }
    // A release that clears nothing lets the chain go whole: a chain kept past its release
    // would take its own fruit again at the next touch.
    if (count == 1) {
        LetGoChain();
        return;
    }
    if (count == 2) {
        const Fruit& first = fruitOf(FruitCollectList[0]);
        const Fruit& second = fruitOf(FruitCollectList[1]);
        if (first.FruitPower != code(PowerCode::None) ||
            second.FruitPower != code(PowerCode::None)) {
            LetGoChain();
            return;
        }
        ScorePerFruit = chain_score::kPairScore;
        FruitProcess(false, 0);
        return;
    }
    ScorePerFruit = chain_score::perFruit(count);
    if (ClearFeedback::instance != nullptr) {
        ClearFeedback::instance->praise(count);
    }
    if (count < kLinePowerLength) {
        FruitProcess(false, 0);
    } else if (count < kCrossPowerLength) {
        FruitProcess(true,
                     rt::services::random().range(code(PowerCode::Row), code(PowerCode::Cross)));
    } else if (count < kWildPowerLength) {
        FruitProcess(true, code(PowerCode::Cross));
    } else {
        FruitProcess(true, code(PowerCode::Wild));
    }
}

void GameController::FruitProcess(bool power, std::int32_t powertype) {
    auto& grid = FruitSpawner::Spawner->FruitGrib;
    for (rt::SceneObject* obj : FruitCollectList) {
        const rt::Vec2 cell = fruitOf(obj).FruitPosition;
        grid[static_cast<int>(cell.x)][static_cast<int>(cell.y)] = nullptr;
    }
    startSequence(NomalFruitProcess(power, powertype));
}

rt::Sequence GameController::NomalFruitProcess(bool power, std::int32_t powertype) {
    isProcess = true;
    Drop->setEnabled(true);
    if (Sound::sound != nullptr) {
        Sound::sound->blast();
    }
    if (power) {
        fruitOf(FruitCollectList[0]).isPowerUp = true;
    }
    for (std::size_t i = 0; i < FruitCollectList.size(); ++i) {
        DestroyProcess(FruitCollectList[i]);
        if (i == 0) {
            // Armed after the first fruit, whose destruction (and any clear it fires) re-arms the
            // countdown at only 0.2 s: the settle pass counts down later in this same release
            // frame, and a frame of 0.2 s or more would run it out before the next fruit's turn,
            // so the board would refill while the chain is still being cleared.
            Drop->timedrop = kFirstSettleWait;
        }
        co_await rt::wait(DESTROY_WAIT_TIME);
    }
    if (power) {
        AddPower(FruitCollectList[0], powertype);
    }
    FruitCollectList.clear();
}

void GameController::DestroyProcess(rt::SceneObject* obj) {
    FruitScript = &fruitOf(obj);
    if (FruitScript->FruitType == FruitSpawner::WILD) {
        ++type8count;
    }
    if (FruitScript->FruitType == FruitSpawner::WILD && type8count > 1) {
        FruitScript->DropEffect();
        const rt::Vec2 cell = FruitScript->FruitPosition;
        FruitSpawner::Spawner->FruitGrib[static_cast<int>(cell.x)][static_cast<int>(cell.y)] = obj;
        // A kept wild fruit counts as a step of the clearing: without this, a run of kept wild
        // fruits lets the settle start while the chain is still being cleared.
        Drop->timedrop = Fruit::DROP_WAIT_TIME;
        return;
    }
    if (EffectSpawner::Spawn != nullptr) {
        EffectSpawner::Spawn->ScoreSpawn(*obj, ScorePerFruit);
    }
    FruitScript->FruitDestroy(true);
}

void GameController::DropAllFruit() {
    auto& grid = FruitSpawner::Spawner->FruitGrib;
    for (int y = 0; y < FruitSpawner::SIZE; ++y) {
        for (int x = 0; x < FruitSpawner::SIZE; ++x) {
            if (grid[x][y] != nullptr) {
                fruitOf(grid[x][y]).Drop();
            }
        }
    }
    FruitSpawner::Spawner->AddFruit();
}
