/*
 * Carries the stored switches into the audio scripts. Both functions set the effects flag; the
 * music is muted directly on the given source before the start, and later through the live Music
 * instance, if there is one.
 */
#include "audio/SoundSwitches.h"

#include "audio/Music.h"
#include "audio/Sound.h"
#include "runtime/GameServices.h"
#include "runtime/PreferenceStore.h"

namespace sound_switches {

void applyStoredBeforeStart(rt::AudioSource& musicSource) {
    auto& prefs = rt::services::prefs();
    Sound::isSound = isOn(prefs.getInt(SOUNDSTATE));
    musicSource.setMute(!isOn(prefs.getInt(MUSICSTATE)));
}

void applyStored() {
    auto& prefs = rt::services::prefs();
    Sound::isSound = isOn(prefs.getInt(SOUNDSTATE));
    if (Music::music) {
        if (isOn(prefs.getInt(MUSICSTATE))) {
            Music::music->MusicON();
        } else {
            Music::music->MusicOFF();
        }
    }
}

} // namespace sound_switches
