/*
 * Counts down while enabled, then waits briefly and has the board close its gaps and refill, once
 * per countdown.
 */
#include "board/SettlePass.h"

#include "board/FruitSpawner.h"
#include "effects/EffectSpawner.h"
#include "runtime/GameServices.h"
#include "runtime/Time.h"
#include "session/Context.h"

void SettlePass::onCreate() {
    game::take(game::context().parts.settle, this);
}

void SettlePass::onDestroy() {
    game::release(game::context().parts.settle, this);
}

void SettlePass::onFirstFrame() {
    secondsToSettle = 10.0f;
}

void SettlePass::onFrame() {
    if (secondsToSettle > 0.0f) {
        settling = false;
        // Destroyed fruits push this value up again through rearmSettle().
        secondsToSettle -= rt::services::time().deltaTime();
    } else if (!settling) {
        // Frames go on during the wait in drop(); the flag keeps them from starting it again.
        settling = true;
        startSequence(drop());
    }
}

rt::Sequence SettlePass::drop() {
    if (game::context().parts.effects != nullptr) {
        game::context().parts.effects->SetTextScore();
    }
    co_await rt::wait(kSettleWait);
    if (game::context().parts.board != nullptr) {
        game::context().parts.board->settle();
    }
    setEnabled(false);
}
