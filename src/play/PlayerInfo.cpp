#include "play/PlayerInfo.h"

#include "audio/Sound.h"
#include "play/Timer.h"

void PlayerInfo::onCreate() {
    // The play scene is opened only with a chosen record; without one there is nothing to
    // play, and the countdown keeps whatever it had.
    if (!MapPlayer) {
        return;
    }
    MapTime = MapPlayer->GameTime + EXTRA_TIME;
    TargetScore = MapPlayer->Target;
    Timer::time = MapTime + 1.0f;
}

void PlayerInfo::onFirstFrame() {
    if (Sound::sound != nullptr) {
        Sound::sound->startgame();
    }
    if (ShowHudTexts != nullptr) {
        ShowHudTexts();
    }
}
