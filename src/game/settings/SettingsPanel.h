// The settings panel's script, on the title screen and over the pause panel: the two volume
// sliders (a step down, a step up, or a tap along the groove), vibration where the device has a
// motor, reduced motion, and the clock for the plays to come. Every change is stored at once and
// the volumes heard at once. The title's and the play's back key close it first
// (takeBack); the scripts that own the back key ask it through game::context().parts.settings.
#pragma once

#include "runtime/Component.h"
#include "settings/Settings.h"

#include <array>

namespace rt {
class Image;
class SceneObject;
class Text;
class WidgetRect;
} // namespace rt

class SettingsPanel : public rt::Component {
public:
    struct Slider {
        rt::WidgetRect* Track = nullptr;
        rt::Image* Fill = nullptr;
        rt::Text* Value = nullptr;
    };
    struct Switch {
        rt::Image* Pill = nullptr;
        rt::Text* Word = nullptr;
    };

    // Set in the scene: the full-screen holder (inactive while closed) and its rows.
    rt::SceneObject* Holder = nullptr;
    Slider Music;
    Slider Effects;
    Switch Vibration;
    // Says why there is no switch where the device has no motor.
    rt::Text* NoVibration = nullptr;
    Switch Motion;
    // Normal, relaxed, untimed.
    std::array<rt::Image*, 3> ClockPills{};
    rt::Text* ClockNote = nullptr;
    // Over a play, a new clock is the next play's: the note says so.
    bool InPlay = false;

    void Open();
    void Close();
    bool isOpen() const;
    // The back key: closes the panel if it is open, and says whether it did.
    bool takeBack();

    void MusicDown();
    void MusicUp();
    void MusicTrackTap();
    void EffectsDown();
    void EffectsUp();
    void EffectsTrackTap();
    void ToggleVibration();
    void ToggleMotion();
    void ClockNormal();
    void ClockRelaxed();
    void ClockOff();

    // The chosen tint of a pill, and the others'.
    static constexpr float kChosen[3] = {0.56f, 0.86f, 0.36f};
    static constexpr float kUnchosen[3] = {0.95f, 0.88f, 0.72f};

protected:
    void onCreate() override;
    void onDestroy() override;

private:
    void chooseClock(settings::Clock clock);
    void setMusic(int percent);
    void setEffects(int percent);
    // The volume a tap on `track` points at, in whole steps.
    static int tappedVolume(const rt::WidgetRect& track);
    void refresh();
    void click();
};
