// The audio objects every scene that may be the first to need them builds the same way:
// "Sound" (the effects player and its source), "Music" (the looping music source that starts on
// its own) and "SoundController". Copies built by later scenes remove themselves on creation.
#pragma once

#include "runtime/World.h"
#include "session/Context.h"

class Music;
class Sound;
class SoundController;

struct AudioObjects {
    // The scripts as built; in a scene that already had the audio objects these are the copies
    // that are about to go, and game::context().parts.sound / game::context().parts.music still
    // name the first ones.
    Sound* sound = nullptr;
    Music* music = nullptr;
    SoundController* controller = nullptr;
};

// Call from a scene builder.
AudioObjects addAudioObjects(rt::World& world);
