/*
 * Turns taps on the panel's rows into stored settings and redraws the rows from them. The handlers
 * write through the settings functions and then call refresh(), which reads everything back, so
 * the rows show the clamped, stored values and not the ones asked for. Volume changes are also
 * applied to the sound before the redraw. Widgets are checked for null before use, so a scene may
 * leave some out.
 */
#include "settings/SettingsPanel.h"

#include "audio/Sound.h"
#include "audio/SoundSwitches.h"
#include "runtime/Device.h"
#include "runtime/GameServices.h"
#include "runtime/Input.h"
#include "runtime/Log.h"
#include "runtime/Widgets.h"
#include "session/Context.h"
#include "settings/Settings.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

void tint(rt::Image* pill, bool chosen) {
    if (pill != nullptr) {
        const float* c = chosen ? SettingsPanel::kChosen : SettingsPanel::kUnchosen;
        pill->setColor({c[0], c[1], c[2], 1.0f});
    }
}

void show(const SettingsPanel::Slider& slider, int percent) {
    if (slider.Fill != nullptr) {
        slider.Fill->setFillAmount(static_cast<float>(percent) / settings::kVolumeMax);
    }
    if (slider.Value != nullptr) {
        slider.Value->setText(std::to_string(percent) + "%");
    }
}

void show(const SettingsPanel::Switch& s, bool on) {
    tint(s.Pill, on);
    if (s.Word != nullptr) {
        s.Word->setText(on ? "On" : "Off");
    }
}

const char* clockNote(settings::Clock clock) {
    switch (clock) {
    case settings::Clock::Relaxed:
        return "Ten times the time. Stars count as at ease.";
    case settings::Clock::Off:
        return "No clock: finish from the pause panel.";
    case settings::Clock::Normal:
        break;
    }
    return "Each level's own time.";
}

} // namespace

void SettingsPanel::onCreate() {
    // Puts the panel in the shared slot where the back key's owners look for it; onDestroy() names
    // the same slot to give it up.
    game::take(game::context().parts.settings, this);
}

void SettingsPanel::onDestroy() {
    game::release(game::context().parts.settings, this);
}

void SettingsPanel::Open() {
    click();
    rt::log("Settings opened");
    // The rows are filled before the holder shows, since settings may have changed while the panel
    // was closed.
    refresh();
    if (Holder != nullptr) {
        Holder->setActive(true);
    }
}

void SettingsPanel::Close() {
    click();
    if (Holder != nullptr) {
        Holder->setActive(false);
    }
}

bool SettingsPanel::isOpen() const {
    // Without a Holder the panel counts as closed, so takeBack() answers false and leaves the key
    // to its caller.
    return Holder != nullptr && Holder->activeSelf();
}

bool SettingsPanel::takeBack() {
    if (!isOpen()) {
        return false;
    }
    Close();
    return true;
}

void SettingsPanel::setMusic(int percent) {
    settings::setMusicVolume(percent);
    // applyVolumes() is handed no number, so the new volume has to be stored first.
    sound_switches::applyVolumes();
    refresh();
}

void SettingsPanel::setEffects(int percent) {
    settings::setSoundVolume(percent);
    sound_switches::applyVolumes();
    // The tap itself tells the player how loud the effects now are.
    click();
    refresh();
}

void SettingsPanel::MusicDown() {
    click();
    // The ends need no check here, as setMusicVolume() clamps: from 5 this asks for -5 and 0 is
    // stored.
    setMusic(settings::musicVolume() - settings::kVolumeStep);
}

void SettingsPanel::MusicUp() {
    click();
    setMusic(settings::musicVolume() + settings::kVolumeStep);
}

void SettingsPanel::MusicTrackTap() {
    if (Music.Track != nullptr) {
        setMusic(tappedVolume(*Music.Track));
    }
}

void SettingsPanel::EffectsDown() {
    // No click before the change: setEffects() makes the one click itself, after the new volume is
    // applied.
    setEffects(settings::soundVolume() - settings::kVolumeStep);
}

void SettingsPanel::EffectsUp() {
    setEffects(settings::soundVolume() + settings::kVolumeStep);
}

void SettingsPanel::EffectsTrackTap() {
    if (Effects.Track != nullptr) {
        setEffects(tappedVolume(*Effects.Track));
    }
}

int SettingsPanel::tappedVolume(const rt::WidgetRect& track) {
    const rt::Rect r = track.pixelRect();
    const float x = rt::services::input().pointerPosition().x;
    // A track without width reads as 0 instead of dividing by zero, and a tap beyond either end
    // counts as that end.
    const float fraction = r.w > 0.0f ? std::clamp((x - r.x) / r.w, 0.0f, 1.0f) : 0.0f;
    const float steps = static_cast<float>(settings::kVolumeMax / settings::kVolumeStep);
    // Rounds to the nearest step: on a track from x = 100 that is 200 wide, a tap at 233 gives
    // 0.665, then 6.65 steps, then 7, so 70.
    return static_cast<int>(std::lround(fraction * steps)) * settings::kVolumeStep;
}

void SettingsPanel::ToggleVibration() {
    click();
    const bool on = !settings::vibration();
    settings::setVibration(on);
    // Switched on, it answers with a buzz, so the player knows it works.
    settings::buzz(30);
    refresh();
}

void SettingsPanel::ToggleMotion() {
    click();
    // With nothing stored yet, this flips the device's wish, and from then on the stored choice
    // counts instead.
    settings::setReducedMotion(!settings::reducedMotion());
    refresh();
}

void SettingsPanel::ClockNormal() {
    chooseClock(settings::Clock::Normal);
}

void SettingsPanel::ClockRelaxed() {
    chooseClock(settings::Clock::Relaxed);
}

void SettingsPanel::ClockOff() {
    chooseClock(settings::Clock::Off);
}

void SettingsPanel::chooseClock(settings::Clock clock) {
    click();
    settings::setClock(clock);
    refresh();
}

void SettingsPanel::refresh() {
    show(Music, settings::musicVolume());
    show(Effects, settings::soundVolume());
    const bool motor = rt::services::device().canVibrate();
    if (Vibration.Pill != nullptr) {
        // The switch and the note that explains its absence swap places, so only one of them is
        // active.
        Vibration.Pill->object().setActive(motor);
    }
    if (NoVibration != nullptr) {
        NoVibration->object().setActive(!motor);
    }
    show(Vibration, settings::vibration());
    show(Motion, settings::reducedMotion());
    const settings::Clock clock = settings::clock();
    for (std::size_t i = 0; i < ClockPills.size(); ++i) {
        // A pill's index is its Clock's number, so ClockPills must be filled in the enum's order:
        // 0 Normal, 1 Relaxed, 2 Off.
        tint(ClockPills[i], static_cast<std::size_t>(clock) == i);
    }
    if (ClockNote != nullptr) {
        std::string note = clockNote(clock);
        if (InPlay) {
            note = "From the next play: " + note;
        }
        ClockNote->setText(note);
    }
}

void SettingsPanel::click() {
    if (game::context().parts.sound != nullptr) {
        game::context().parts.sound->click();
    }
}
