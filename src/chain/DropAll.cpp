/*
 * Counts down each frame and, once the time runs out, starts one sequence that has the chain
 * controller drop and refill the board, then disables this component.
 */
#include "chain/DropAll.h"

#include "chain/GameController.h"
#include "effects/EffectSpawner.h"
#include "game/Context.h"
#include "runtime/GameServices.h"
#include "runtime/Time.h"

void DropAll::onFirstFrame() {
    timedrop = 10.0f;
}

void DropAll::onFrame() {
    if (timedrop > 0.0f) {
        // Raising timedrop again clears this, so the next run-out can start drop().
        isdrop = false;
        timedrop -= rt::services::time().deltaTime();
    } else if (!isdrop) {
        isdrop = true;
        startSequence(drop());
    }
}

rt::Sequence DropAll::drop() {
    if (game::context().parts.effects != nullptr) {
        game::context().parts.effects->SetTextScore();
    }
    co_await rt::wait(SETTLE_WAIT);
    if (game::context().parts.chain != nullptr) {
        game::context().parts.chain->DropAllFruit();
    }
    setEnabled(false);
}
