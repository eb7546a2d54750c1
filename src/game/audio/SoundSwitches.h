// The two switches the player sets, as the store keeps them: "soundstate" and "musicstate" hold 0
// (or nothing) for on and any other value for off; the toggles write 0 or 1.
#pragma once

#include <cstdint>

namespace rt {
class AudioSource;
}

namespace sound_switches {

inline constexpr const char* SOUNDSTATE = "soundstate";
inline constexpr const char* MUSICSTATE = "musicstate";

// What the toggles write.
inline constexpr std::int32_t kOn = 0;
inline constexpr std::int32_t kOff = 1;

inline bool isOn(std::int32_t stored) {
    return stored == kOn;
}

// The stored volumes on the sound and music sources (the switches still mute them).
void applyVolumes();
// Brings the stored switches and volumes to life: sound effects on or off, the music muted or not.
void applyStored();
// The same for a run's first audio objects, before any of them plays: the music source, which
// starts its tune on its own, starts muted when the music is off.
void applyStoredBeforeStart(rt::AudioSource& musicSource);

} // namespace sound_switches
