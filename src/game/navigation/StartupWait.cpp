#include "navigation/StartupWait.h"

#include "navigation/ButtonActionController.h"
#include "navigation/Fading.h"
#include "runtime/Log.h"
#include "runtime/World.h"

void StartupWait::onFirstFrame() {
    startSequence(LoadLevelByFade());
}

rt::Sequence StartupWait::LoadLevelByFade() {
    co_await rt::wait(WAIT_TIME);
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
