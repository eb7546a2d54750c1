#include "scenes/AudioObjects.h"

#include "audio/Music.h"
#include "audio/Sound.h"
#include "audio/SoundController.h"
#include "audio/SoundSwitches.h"
#include "runtime/Audio.h"
#include "runtime/GameServices.h"
#include "scenes/AssetNames.h"
#include "session/Context.h"

static_assert(assets::kSoundClips.size() == Sound::CLIP_COUNT, "one clip per sound effect");

AudioObjects addAudioObjects(rt::World& world) {
    auto& clips = rt::services::audioClips();
    AudioObjects out;

    // Each script goes on before its audio source: a copy's script is created first and removes
    // the object, so the copy's music source never starts a second tune.
    // Only the first objects of a run will play; a later scene's copies remove themselves.
    const bool first =
        game::context().parts.sound == nullptr && game::context().parts.music == nullptr;
    rt::SceneObject& soundObject = world.create("Sound");
    out.sound = &soundObject.add<Sound>();
    for (std::size_t i = 0; i < Sound::CLIP_COUNT; ++i) {
        out.sound->aclip[i] = clips.get(assets::kSoundClips[i]);
    }
    soundObject.add<rt::AudioSource>();

    rt::SceneObject& musicObject = world.create("Music");
    out.music = &musicObject.add<Music>();
    auto& source = musicObject.add<rt::AudioSource>();
    source.clip = clips.get(assets::kMusic);
    source.loop = true;
    source.playOnCreate = true;
    out.music->audiosource = &source;
    if (first) {
        // The tune starts the moment the source is created, long before the title applies the
        // switches: a player who turned the music off must not hear it under the splash.
        sound_switches::applyStoredBeforeStart(source);
    }

    out.controller = &world.create("SoundController").add<SoundController>();
    return out;
}
