/*
 * Each frame runs the countdown in timedrop, and when it is spent starts one sequence that drops
 * and refills the board.
 */
#include "chain/DropAll.h"

#include "chain/GameController.h"
#include "effects/EffectSpawner.h"
#include "runtime/GameServices.h"
#include "runtime/Time.h"

void DropAll::onFirstFrame() {
    timedrop = 10.0f;
}

void DropAll::onFrame() {
    if (timedrop > 0.0f) {
        isdrop = false;
        timedrop -= rt::services::time().deltaTime();
    } else if (!isdrop) {
        // Set before the sequence starts, so frames passing during its wait cannot start a second.
        isdrop = true;
        startSequence(drop());
    }
}

rt::Sequence DropAll::drop() {
    if (EffectSpawner::Spawn != nullptr) {
        EffectSpawner::Spawn->SetTextScore();
    }
    co_await rt::wait(SETTLE_WAIT);
    if (GameController::Action != nullptr) {
        GameController::Action->DropAllFruit();
    }
    setEnabled(false);
}
