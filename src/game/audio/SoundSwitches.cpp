/*
 * Brings the stored sound and music settings to the players. Music is switched by muting its
 * source, while effects are switched by the soundOn flag that Sound::play reads. Volumes are set
 * separately from both, so a muted source still gets its gain.
 */
#include "audio/SoundSwitches.h"

#include "audio/Music.h"
#include "audio/Sound.h"
#include "runtime/GameServices.h"
#include "runtime/PreferenceStore.h"
#include "session/Context.h"
#include "settings/Settings.h"

namespace sound_switches {

namespace {

// Sent only when it changes, so that a store without volumes sends the mixer nothing new.
void setGain(rt::AudioSource& source, float gain) {
    if (source.volume() != gain) {
        source.setVolume(gain);
    }
}

} // namespace

// Works on the source it is handed, so it does not depend on a registered Music script as
// applyStored does.
void applyStoredBeforeStart(rt::AudioSource& musicSource) {
    auto& prefs = rt::services::prefs();
    game::context().soundOn = isOn(prefs.getInt(SOUNDSTATE));
    musicSource.setMute(!isOn(prefs.getInt(MUSICSTATE)));
    setGain(musicSource, settings::gainOf(settings::musicVolume()));
}

// A player or source that does not exist is skipped, and the other one is still updated.
void applyVolumes() {
    if (Music* music = game::context().parts.music; music != nullptr && music->audiosource) {
        setGain(*music->audiosource, settings::gainOf(settings::musicVolume()));
    }
    if (Sound* sound = game::context().parts.sound) {
        if (auto* source = sound->object().get<rt::AudioSource>()) {
            setGain(*source, settings::gainOf(settings::soundVolume()));
        }
    }
}

void applyStored() {
    auto& prefs = rt::services::prefs();
    game::context().soundOn = isOn(prefs.getInt(SOUNDSTATE));
    if (game::context().parts.music) {
        if (isOn(prefs.getInt(MUSICSTATE))) {
            game::context().parts.music->MusicON();
        } else {
            game::context().parts.music->MusicOFF();
        }
    }
    applyVolumes();
}

} // namespace sound_switches
