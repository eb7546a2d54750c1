/*
 * Runs a countdown that rearmSettle can push back; when it runs out, one sequence waits
 * kSettleWait, settles the board through the chain controller and disables the pass.
 */
#include "chain/SettlePass.h"

#include "chain/ChainController.h"
#include "effects/EffectSpawner.h"
#include "game/Context.h"
#include "runtime/GameServices.h"
#include "runtime/Time.h"

void SettlePass::onFirstFrame() {
    secondsToSettle = 10.0f;
}

void SettlePass::onFrame() {
    if (secondsToSettle > 0.0f) {
        settling = false;
        secondsToSettle -= rt::services::time().deltaTime();
    } else if (!settling) {
        // Set first, because onFrame still runs during the sequence's wait and would start another
        // each frame.
        settling = true;
        startSequence(drop());
    }
}

rt::Sequence SettlePass::drop() {
    if (game::context().parts.effects != nullptr) {
        game::context().parts.effects->SetTextScore();
    }
    co_await rt::wait(kSettleWait);
    if (game::context().parts.chain != nullptr) {
        game::context().parts.chain->settleBoard();
    }
    setEnabled(false);
}
