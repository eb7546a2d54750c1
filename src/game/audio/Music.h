// Owns the background music source. The source starts the music by itself when it is created;
// this script only mutes and unmutes it, so switching music off and on never restarts the tune.
#pragma once

#include "runtime/Audio.h"
#include "runtime/Component.h"

class Music : public rt::Component {
public:
    // Set by the scene.
    rt::AudioSource* audiosource = nullptr;

    void MusicON();
    void MusicOFF();

protected:
    void onCreate() override;
    void onDestroy() override;
};
