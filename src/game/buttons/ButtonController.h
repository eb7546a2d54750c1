// Menus and navigation: the touch buttons, the widget buttons' handlers, the sound and music
// switches, every scene change, the start-up scene's wait and fade, and the title and pause
// screens.
//
// What runs when: the dispatcher (this file) lives for the whole run on an object that survives
// scene loads; every frame it hit-tests the pointer's press and release against the 2D colliders
// and, when both land on objects of one name it knows, plays the click and the button's tap and
// starts the action. Widget buttons are bound in the scene to UIController (or a screen script),
// which forwards to the dispatcher's public events. The timed actions of ButtonActionController
// run on the dispatcher's own object, so their last step still runs while the scene that started
// them is being replaced.
//
// What it owns: the input lock (game::context().buttonBusy, set while a timed action waits) and the
// eight switch pictures. Do not start a timed action on an object of the current scene: it would be
// cut off by the very scene load it asks for.
#pragma once

#include "audio/SoundSwitches.h"
#include "runtime/Component.h"
#include "runtime/Math.h"
#include "runtime/SceneObject.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rt {
struct Sprite;
}

class ButtonController : public rt::Component {
public:
    static constexpr std::string_view SOUNDSTATE = sound_switches::SOUNDSTATE;
    static constexpr std::string_view MUSICSTATE = sound_switches::MUSICSTATE;

    // Set by the scene: home sound on/off, home music on/off, then the same four for the pause
    // panel.
    std::array<const rt::Sprite*, 8> ButtonSprite{};

    // Bound to widget buttons; none of them looks at the input lock or plays an animation.
    void GoToMap();
    void SoundChangeEvent();
    void MusicChangeEvent();
    void SoundPlayEvent();
    void MusicPlayEvent();
    void BackPressEvent();
    void ResumePressEvent();
    void RetryEvent();
    void MenuButtonEvent();
    void NextButtonEvent();

protected:
    void onCreate() override;
    void onDestroy() override;
    void onFrame() override;

private:
    static constexpr std::string_view PLAY = "play";
    static constexpr std::string_view MUSIC = "music";
    static constexpr std::string_view SOUND = "sound";
    static constexpr std::string_view BACK = "back";
    static constexpr std::string_view RESUME = "resume";
    static constexpr std::string_view RETRY = "retry";
    static constexpr std::string_view MENU = "menu";
    static constexpr std::string_view NEXT = "next";
    static constexpr std::string_view DAILY = "daily";
    static constexpr std::string_view RECORDS = "records";
    static constexpr std::string_view MUSIC_PLAY = "music_play";
    static constexpr std::string_view SOUND_PLAY = "sound_play";

    void TouchProcess();
    rt::SceneObject* TouchChecker(rt::Vec3 mouseposition) const;
    void ButtonAction(rt::SceneObject& button);
    void soundSpriteChange();
    void musicSpriteChange();
    void soundSpriteChangePlay();
    void musicSpriteChangePlay();
    // Draws the picture of the state the switch is about to enter: `onPicture` when the stored
    // value says off, the picture after it when it says on.
    template <class Renderer>
    void redrawSwitch(std::string_view objectName, std::string_view key, std::size_t onPicture);
    void click();

    // A weak reference: the object may go with a scene load between a press and its release.
    rt::ObjectRef Pointer;
    // The name under the last press that hit something; none after every release.
    std::optional<std::string> buttonName;
};
