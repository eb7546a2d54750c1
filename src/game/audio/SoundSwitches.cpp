#include "audio/SoundSwitches.h"

#include "audio/Music.h"
#include "audio/Sound.h"
#include "runtime/GameServices.h"
#include "runtime/PreferenceStore.h"
#include "session/Context.h"

namespace sound_switches {

void applyStoredBeforeStart(rt::AudioSource& musicSource) {
    auto& prefs = rt::services::prefs();
    game::context().soundOn = isOn(prefs.getInt(SOUNDSTATE));
    musicSource.setMute(!isOn(prefs.getInt(MUSICSTATE)));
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
}

} // namespace sound_switches
