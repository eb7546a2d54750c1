/*
 * Every getter asks the preference store afresh and nothing is cached here. Volumes are clamped
 * both when written and when read, so a step past either end, or an odd number already in the
 * store, still yields 0 to 100. Flags are kept as integers, and any nonzero value reads as on.
 */
#include "settings/Settings.h"

#include "runtime/Device.h"
#include "runtime/GameServices.h"
#include "runtime/PreferenceStore.h"

#include <algorithm>

namespace settings {

namespace {

std::int32_t clampVolume(std::int32_t percent) {
    return std::clamp(percent, std::int32_t{0}, kVolumeMax);
}

std::int32_t storedVolume(const char* key) {
    return clampVolume(rt::services::prefs().getInt(key, kVolumeMax));
}

} // namespace

std::int32_t musicVolume() {
    return storedVolume(MUSIC_VOLUME);
}

std::int32_t soundVolume() {
    return storedVolume(SOUND_VOLUME);
}

void setMusicVolume(std::int32_t percent) {
    rt::services::prefs().setInt(MUSIC_VOLUME, clampVolume(percent));
}

void setSoundVolume(std::int32_t percent) {
    rt::services::prefs().setInt(SOUND_VOLUME, clampVolume(percent));
}

float gainOf(std::int32_t percent) {
    // The cast keeps this from being an integer division, which would give 0 for 50. As it is, 50
    // becomes 0.5 and a gain of 0.25.
    const float fraction = static_cast<float>(clampVolume(percent)) / kVolumeMax;
    return fraction * fraction;
}

bool vibration() {
    return rt::services::prefs().getInt(VIBRATION, 0) != 0;
}

void setVibration(bool on) {
    rt::services::prefs().setInt(VIBRATION, on ? 1 : 0);
}

void buzz(int milliseconds) {
    if (vibration()) {
        rt::services::device().vibrate(milliseconds);
    }
}

bool reducedMotion() {
    auto& prefs = rt::services::prefs();
    // The key's presence marks a choice: a stored 0 is a player's "off" and overrides the device.
    if (!prefs.hasKey(REDUCED_MOTION)) {
        return rt::services::device().prefersReducedMotion();
    }
    return prefs.getInt(REDUCED_MOTION) != 0;
}

void setReducedMotion(bool on) {
    rt::services::prefs().setInt(REDUCED_MOTION, on ? 1 : 0);
}

Clock clock() {
    switch (rt::services::prefs().getInt(CLOCK, 0)) {
    case static_cast<std::int32_t>(Clock::Relaxed):
        return Clock::Relaxed;
    case static_cast<std::int32_t>(Clock::Off):
        return Clock::Off;
    // Unknown numbers land here too, so a stored 7 is not cast to a Clock.
    default:
        return Clock::Normal;
    }
}

void setClock(Clock clock) {
    rt::services::prefs().setInt(CLOCK, static_cast<std::int32_t>(clock));
}

const char* clockName(Clock clock) {
    switch (clock) {
    case Clock::Relaxed:
        return "Relaxed";
    case Clock::Off:
        return "Untimed";
    case Clock::Normal:
        break;
    }
    return "Normal";
}

} // namespace settings
