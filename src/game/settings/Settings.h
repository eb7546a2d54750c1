// The player's settings, as the preference store keeps them: the music's and the effects'
// volumes, vibration, reduced motion and the play's clock. Each lives under a key of its own; a
// store without one reads as the game played before the setting existed (full volumes, no
// vibration, the device's wish for motion, the normal clock). No state here: the store holds it.
#pragma once

#include <cstdint>

namespace settings {

inline constexpr const char* MUSIC_VOLUME = "musicvolume";
inline constexpr const char* SOUND_VOLUME = "soundvolume";
inline constexpr const char* VIBRATION = "vibration";
inline constexpr const char* REDUCED_MOTION = "reducedmotion";
inline constexpr const char* CLOCK = "clock";

// Volumes are whole percents; the sliders move by a tenth.
inline constexpr std::int32_t kVolumeMax = 100;
inline constexpr std::int32_t kVolumeStep = 10;

// The stored values are these numbers; anything else reads as Normal.
enum class Clock : std::int32_t { Normal = 0, Relaxed = 1, Off = 2 };
// A relaxed play's countdown is the normal one this many times over.
inline constexpr float kRelaxedFactor = 10.0f;

std::int32_t musicVolume();
std::int32_t soundVolume();
void setMusicVolume(std::int32_t percent);
void setSoundVolume(std::int32_t percent);
// A volume's gain for the mixer: the square of its fraction, so that each step of the slider
// sounds about as far from the last (loudness follows amplitude far from linearly).
float gainOf(std::int32_t percent);

bool vibration();
void setVibration(bool on);
// A short buzz where the device has a motor and the player wants it.
void buzz(int milliseconds);

// Until the player chooses, the device's wish (the browser's `prefers-reduced-motion`).
bool reducedMotion();
void setReducedMotion(bool on);

Clock clock();
void setClock(Clock clock);
// The word the settings show for the clock.
const char* clockName(Clock clock);

} // namespace settings
