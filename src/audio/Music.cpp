/*
 * Registers the one live music player and mutes or unmutes its source, doing nothing while no
 * source is set.
 */
#include "audio/Music.h"

#include "audio/SingleInstance.h"

void Music::onCreate() {
    keepSingleInstance(*this, music);
}

void Music::onDestroy() {
    releaseSingleInstance(*this, music);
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
