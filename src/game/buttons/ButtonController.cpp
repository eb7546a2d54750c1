/*
 * Pairs a press with a release by object name: TouchProcess remembers the name pressed, and
 * ButtonAction runs when the release lands on an object of that name. The four switches act at
 * once through their own handlers, while other names are looked up in a table whose entry supplies
 * the sequence to start. The widget events skip that lookup and call ButtonActionController
 * directly. Both routes share the switch handlers, where the picture is chosen from the stored
 * value before the toggle runs.
 */
#include "buttons/ButtonController.h"

#include "audio/SingleInstance.h"
#include "audio/Sound.h"
#include "audio/SoundSwitches.h"
#include "navigation/ButtonActionController.h"
#include "runtime/Animation.h"
#include "runtime/GameServices.h"
#include "runtime/Input.h"
#include "runtime/PreferenceStore.h"
#include "runtime/Renderers.h"
#include "runtime/Widgets.h"
#include "session/Context.h"

namespace {

// The buttons whose release starts a timed action, after the tap and the click.
struct TimedButton {
    std::string_view name;
    rt::Sequence (*action)();
};

} // namespace

// The slot named here, parts.buttons, is how UIController's handlers and showStoredSwitches reach
// the dispatcher, so onCreate and onDestroy must both name the same one.
void ButtonController::onCreate() {
    keepSingleInstance(*this, game::context().parts.buttons);
}

void ButtonController::onDestroy() {
    releaseSingleInstance(*this, game::context().parts.buttons);
}

void ButtonController::onFrame() {
    TouchProcess();
}

void ButtonController::TouchProcess() {
    const rt::Input& in = rt::services::input();
    if (in.pointerWentDown()) {
        rt::SceneObject* hit = TouchChecker(in.pointerPosition3());
        Pointer = hit != nullptr ? hit->ref() : rt::ObjectRef();
        if (hit != nullptr) {
            buttonName = hit->name();
        }
    } else if (in.pointerWentUp()) {
        rt::SceneObject* hit = TouchChecker(in.pointerPosition3());
        Pointer = hit != nullptr ? hit->ref() : rt::ObjectRef();
        // By name, not by object: a press and a release on two objects of one name dispatch on
        // the one released on.
        if (hit != nullptr && buttonName && *buttonName == hit->name()) {
            ButtonAction(*hit);
        }
        // Cleared even when the release missed its button: a press on empty space sets no name, so
        // an old one left here could pair with that press's release.
        buttonName.reset();
    }
}

rt::SceneObject* ButtonController::TouchChecker(rt::Vec3 mouseposition) const {
    return rt::services::objectAtScreen(mouseposition);
}

void ButtonController::ButtonAction(rt::SceneObject& button) {
    // While the lock is set a release is dropped, not kept for later, and this holds for the
    // switches as well as the timed buttons.
    if (game::context().buttonBusy) {
        return;
    }
    const std::string& name = button.name();
    // The switches redraw, click and toggle exactly as their widget events do.
    if (name == SOUND) {
        SoundChangeEvent();
    } else if (name == SOUND_PLAY) {
        SoundPlayEvent();
    } else if (name == MUSIC) {
        MusicChangeEvent();
    } else if (name == MUSIC_PLAY) {
        MusicPlayEvent();
    } else {
        static constexpr TimedButton timed[] = {
            {PLAY, &ButtonActionController::openMap},
            {BACK, &ButtonActionController::backToTitle},
            {RESUME, &ButtonActionController::resume},
            {RETRY, &ButtonActionController::retry},
            {MENU, &ButtonActionController::menu},
            {NEXT, &ButtonActionController::next},
            {DAILY, &ButtonActionController::openDaily},
            {RECORDS, &ButtonActionController::openRecords},
        };
        // A name found neither above nor in this table ends here with no click and no action, so
        // other objects with colliders can be tapped without effect.
        for (const TimedButton& b : timed) {
            if (name == b.name) {
                if (auto* animation = button.get<rt::Animation>()) {
                    animation->play();
                }
                click();
                startSequence(b.action());
                return;
            }
        }
    }
}

void ButtonController::click() {
    if (game::context().parts.sound != nullptr) {
        game::context().parts.sound->click();
    }
}

// With onPicture 4, a stored "off" draws picture 4 (on) and a stored "on" draws picture 5 (off),
// so onPicture must be even and at most 6. If the object or its renderer is missing nothing is
// drawn, and the caller still clicks and toggles.
template <class Renderer>
void ButtonController::redrawSwitch(std::string_view objectName, std::string_view key,
                                    std::size_t onPicture) {
    const bool off = !sound_switches::isOn(rt::services::prefs().getInt(key));
    rt::SceneObject* object = world().find(objectName);
    Renderer* renderer = object != nullptr ? object->get<Renderer>() : nullptr;
    if (renderer != nullptr) {
        renderer->setSprite(ButtonSprite[off ? onPicture : onPicture + 1]);
    }
}

void ButtonController::soundSpriteChange() {
    redrawSwitch<rt::SpriteRenderer>(SOUND, SOUNDSTATE, 0);
}

void ButtonController::musicSpriteChange() {
    redrawSwitch<rt::SpriteRenderer>(MUSIC, MUSICSTATE, 2);
}

void ButtonController::soundSpriteChangePlay() {
    redrawSwitch<rt::Image>(SOUND_PLAY, SOUNDSTATE, 4);
}

void ButtonController::musicSpriteChangePlay() {
    redrawSwitch<rt::Image>(MUSIC_PLAY, MUSICSTATE, 6);
}

void ButtonController::GoToMap() {
    click();
    startSequence(ButtonActionController::openMap());
}

// The redraw has to come before the toggle: it picks the picture opposite to the stored value, so
// run afterwards it would show the state just left.
void ButtonController::SoundChangeEvent() {
    soundSpriteChange();
    click();
    ButtonActionController::toggleSound();
}

void ButtonController::MusicChangeEvent() {
    musicSpriteChange();
    click();
    ButtonActionController::toggleMusic();
}

// Shares the SOUNDSTATE key with the home switch; only the object redrawn and its pictures differ.
void ButtonController::SoundPlayEvent() {
    soundSpriteChangePlay();
    click();
    ButtonActionController::toggleSound();
}

void ButtonController::MusicPlayEvent() {
    musicSpriteChangePlay();
    click();
    ButtonActionController::toggleMusic();
}

void ButtonController::BackPressEvent() {
    click();
    startSequence(ButtonActionController::backToTitle());
}

void ButtonController::ResumePressEvent() {
    click();
    startSequence(ButtonActionController::resume());
}

void ButtonController::RetryEvent() {
    click();
    startSequence(ButtonActionController::retry());
}

void ButtonController::MenuButtonEvent() {
    click();
    startSequence(ButtonActionController::menu());
}

void ButtonController::NextButtonEvent() {
    click();
    startSequence(ButtonActionController::next());
}
