#include "play/PlayStart.h"

#include "audio/Sound.h"
#include "session/Context.h"
#include "settings/Settings.h"

void PlayStart::onCreate() {
    // The play scene is opened only with a chosen record; without one there is nothing to
    // play, and the countdown keeps whatever it had.
    game::play().begin(settings::clock());
}

void PlayStart::onFirstFrame() {
    if (Sound* sound = game::context().parts.sound) {
        sound->startgame();
    }
}
