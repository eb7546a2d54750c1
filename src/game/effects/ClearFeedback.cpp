/*
 * Shows a word of praise for a long chain and shakes the board when a power fires. praise() and
 * shake() start the timers; onFrame then drives both from the frame time, scaling and fading the
 * word and moving the board sideways around its rest position. The chain code reaches the object
 * through the context's parts.
 */
#include "effects/ClearFeedback.h"

#include "audio/Sound.h"
#include "runtime/GameServices.h"
#include "runtime/Time.h"
#include "runtime/Widgets.h"
#include "session/Context.h"
#include "settings/Settings.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// The level indexes kWords and picks the sound: 5 fruits give 0, whose word is null, so praise()
// leaves at once; 6, 9 and 12 start levels 1, 2 and 3.
int ClearFeedback::praiseLevel(std::int32_t count) {
    return count >= 12 ? 3 : count >= 9 ? 2 : count >= 6 ? 1 : 0;
}

const char* ClearFeedback::praiseFor(std::int32_t count) {
    static constexpr const char* kWords[] = {nullptr, "Great!", "Super!", "Amazing!"};
    return kWords[praiseLevel(count)];
}

void ClearFeedback::onCreate() {
    game::take(game::context().parts.feedback, this);
}

void ClearFeedback::onDestroy() {
    game::release(game::context().parts.feedback, this);
}

void ClearFeedback::onFirstFrame() {
    if (Board != nullptr) {
        // Taken once; each offset is added to this and not to the current position, so repeated
        // shakes can't make the board drift.
        boardRest_ = Board->transform().localPosition();
    }
}

void ClearFeedback::praise(std::int32_t count) {
    const char* word = praiseFor(count);
    if (word == nullptr || Praise == nullptr || PraiseText == nullptr) {
        return;
    }
    PraiseText->setText(word);
    if (PraiseShadow != nullptr) {
        PraiseShadow->setText(word);
    }
    praiseAge_ = 0.0f;
    Praise->setActive(true);
    if (game::context().parts.sound != nullptr) {
        game::context().parts.sound->praise(praiseLevel(count));
    }
}

void ClearFeedback::shake() {
    // A moving board is what a player who asked for less motion is spared first.
    if (settings::reducedMotion()) {
        return;
    }
    shakeLeft_ = SHAKE_TIME;
}

void ClearFeedback::onFrame() {
    const float dt = rt::services::time().deltaTime();
    if (Praise != nullptr && Praise->activeSelf()) {
        praiseAge_ += dt;
        // A pop past full size and back, then a fade over the last third.
        const float pop = std::min(praiseAge_ / POP_TIME, 1.0f);
        // Grows to 1.2 at 70% of POP_TIME, then shrinks to 1.0 at its end: a pop of 0.85 gives
        // 1.1.
        const float s = pop < 0.7f ? pop / 0.7f * 1.2f : 1.2f - (pop - 0.7f) / 0.3f * 0.2f;
        Praise->transform().setLocalScale({s, s, 1.0f});
        const float alpha =
            std::clamp((PRAISE_TIME - praiseAge_) / (PRAISE_TIME / 3.0f), 0.0f, 1.0f);
        for (rt::Text* t : {PraiseShadow, PraiseText}) {
            if (t != nullptr) {
                rt::Color c = t->color();
                c.a = alpha * (t == PraiseShadow ? 0.9f : 1.0f);
                t->setColor(c);
            }
        }
        if (praiseAge_ >= PRAISE_TIME) {
            Praise->setActive(false);
        }
    }
    if (Board != nullptr && shakeLeft_ > 0.0f) {
        shakeLeft_ = std::max(shakeLeft_ - dt, 0.0f);
        const float t = SHAKE_TIME - shakeLeft_;
        // Reaches zero together with shakeLeft_, so the last step puts the board exactly back at
        // rest.
        const float fade = shakeLeft_ / SHAKE_TIME;
        const float dx =
            SHAKE_REACH * fade * std::sin(2.0f * std::numbers::pi_v<float> * SHAKE_HERTZ * t);
        Board->transform().setLocalPosition({boardRest_.x + dx, boardRest_.y, boardRest_.z});
    }
}
