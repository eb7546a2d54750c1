/*
 * Shows queued achievements one after another on a single plaque. Each frame either runs down the
 * time of the plaque in view or, with none showing, pops one list index from the context's queue,
 * fills in the texts and starts a new countdown.
 */
#include "records/AchievementCallout.h"

#include "audio/SingleInstance.h"
#include "records/Achievements.h"
#include "runtime/GameServices.h"
#include "runtime/SceneObject.h"
#include "runtime/Time.h"
#include "runtime/Widgets.h"
#include "session/Context.h"

void AchievementCallout::onCreate() {
    keepSingleInstance(*this, game::context().parts.callout);
}

void AchievementCallout::onDestroy() {
    releaseSingleInstance(*this, game::context().parts.callout);
}

void AchievementCallout::onFrame() {
    if (left_ > 0.0f) {
        left_ -= rt::services::time().deltaTime();
        if (left_ <= 0.0f && Plaque != nullptr) {
            Plaque->setActive(false);
        }
        // Returns even when the time has just run out, so the plaque is off for a frame before the
        // next callout.
        return;
    }
    records::CalloutQueue& queue = game::context().callouts;
    if (queue.empty()) {
        return;
    }
    const auto& achievement = achievements::all()[static_cast<std::size_t>(queue.pop())];
    if (Title != nullptr) {
        Title->setText(achievement.title);
    }
    if (How != nullptr) {
        How->setText(achievement.how);
    }
    if (Plaque != nullptr) {
        Plaque->setActive(true);
    }
    left_ = kShownSeconds;
}
