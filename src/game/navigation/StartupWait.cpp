#include "navigation/StartupWait.h"

#include "navigation/ButtonActionController.h"
#include "navigation/Fading.h"
#include "runtime/GameServices.h"
#include "runtime/Input.h"
#include "runtime/Log.h"
#include "runtime/PreferenceStore.h"
#include "runtime/Time.h"
#include "runtime/World.h"

void StartupWait::onFirstFrame() {
    auto& prefs = rt::services::prefs();
    skippable_ = prefs.getInt(LAUNCHED) != 0;
    if (!skippable_) {
        // Kept with the next save: a first launch cut short before it shows the splash again.
        prefs.setInt(LAUNCHED, 1);
    }
    startSequence(LoadLevelByFade());
}

void StartupWait::onFrame() {
    if (skippable_ && !skipped_ && rt::services::input().pointerWentDown()) {
        rt::log("Splash skipped by a tap");
        skipped_ = true;
    }
}

rt::Sequence StartupWait::LoadLevelByFade() {
    // As rt::wait(WAIT_TIME) would, a frame at a time so that a tap can end it.
    const double until = rt::services::time().time() + WAIT_TIME;
    do {
        co_await rt::nextFrame();
    } while (!skipped_ && rt::services::time().time() < until);
    rt::SceneObject* screen = world().find(SCREEN);
    Fading* fading = screen != nullptr ? screen->get<Fading>() : nullptr;
    if (fading != nullptr) {
        const float t = fading->BeginFade(1);
        co_await rt::wait(t);
    } else {
        // Without its fade the wait has no length; the game must still get past its splash.
        rt::log("No fading Screen in the start-up scene; opening the title without a fade");
    }
    world().openScene(ButtonActionController::HOME_SCENE);
}
