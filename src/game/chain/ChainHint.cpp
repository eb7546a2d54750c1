/*
 * Counts the seconds the board sits idle and, past the limit, picks one best chain and swells its
 * fruits' pictures until the wait is broken. The length of chain_ doubles as the shown flag:
 * show() fills the chain, pulse() scales the pictures found for it, and hide() restores their
 * scale and sets the length back to zero.
 */
#include "chain/ChainHint.h"

#include "board/BoardState.h"
#include "board/FruitSpawner.h"
#include "play/Timer.h"
#include "runtime/GameServices.h"
#include "runtime/Input.h"
#include "runtime/SceneObject.h"
#include "runtime/Time.h"
#include "session/Context.h"
#include "settings/Settings.h"

#include <cmath>
#include <numbers>

void ChainHint::onFrame() {
    const rt::Input& in = rt::services::input();
    const FruitSpawner* spawner = game::context().parts.board;
    // Asked first and every frame, so the watch sees every lock.
    const bool atRest = spawner != nullptr && rest_.atRest(*spawner);
    const bool waiting = atRest && game::play().ticking() &&
                         game::play().state() == PlaySession::kPlaying && !in.pointerHeld() &&
                         !in.pointerWentDown();
    if (!waiting) {
        hide();
        idle_ = 0.0f;
        return;
    }
    idle_ += rt::services::time().deltaTime();
    if (!showing() && idle_ >= IDLE_TIME) {
        show();
    }
    if (showing()) {
        pulse();
    }
}

void ChainHint::onDisable() {
    hide();
}

void ChainHint::show() {
    // If the search finds no chain the length stays zero, so showing() is still false and the next
    // idle frame searches again.
    chain_ = rules::bestChain(board_state::cells(*game::context().parts.board));
    for (int i = 0; i < chain_.length; ++i) {
        rt::SceneObject* fruit =
            game::context().parts.board->cells[chain_.cells[i].x][chain_.cells[i].y];
        pictures_[i] = fruit != nullptr ? fruit->findChild("render") : nullptr;
    }
    pulseTime_ = 0.0f;
}

void ChainHint::hide() {
    for (int i = 0; i < chain_.length; ++i) {
        if (pictures_[i] != nullptr && !pictures_[i]->isDeleted()) {
            pictures_[i]->transform().setLocalScale({1.0f, 1.0f, 1.0f});
        }
        pictures_[i] = nullptr;
    }
    chain_.length = 0;
}

void ChainHint::pulse() {
    pulseTime_ += rt::services::time().deltaTime();
    const float phase = pulseTime_ / PULSE_PERIOD * 2.0f * std::numbers::pi_v<float>;
    const float growth = settings::reducedMotion() ? PULSE_GROWTH * REDUCED_SHARE : PULSE_GROWTH;
    // One minus the cosine runs from 0 to 2, so the scale starts at 1, peaks at 1.12 half a period
    // in (0.45 s) and returns; reduced motion peaks at 1.048.
    const float s = 1.0f + growth * 0.5f * (1.0f - std::cos(phase));
    for (int i = 0; i < chain_.length; ++i) {
        if (pictures_[i] != nullptr && !pictures_[i]->isDeleted()) {
            pictures_[i]->transform().setLocalScale({s, s, 1.0f});
        }
    }
}
