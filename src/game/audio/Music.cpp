/*
 * Registers the first copy as the current music player and switches the tune by muting, doing
 * nothing while no source is set.
 */
#include "audio/Music.h"

#include "audio/SingleInstance.h"
#include "session/Context.h"

void Music::onCreate() {
    keepSingleInstance(*this, game::context().parts.music);
}

void Music::onDestroy() {
    releaseSingleInstance(*this, game::context().parts.music);
}

void Music::MusicON() {
    if (audiosource) {
        audiosource->setMute(false);
    }
}

void Music::MusicOFF() {
    if (audiosource) {
        audiosource->setMute(true);
    }
}
