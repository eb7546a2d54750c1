/*
 * Plays a clip for each half of a press, and pauses only if the object under the pointer at
 * release is this one.
 */
#include "buttons/PauseButton.h"

#include "audio/Sound.h"
#include "navigation/ButtonActionController.h"
#include "runtime/Animation.h"
#include "runtime/GameServices.h"
#include "runtime/Input.h"
#include "session/Context.h"

void PauseButton::onPress() {
    if (game::context().parts.sound != nullptr) {
        game::context().parts.sound->click();
    }
    play(PRESS_CLIP);
}

void PauseButton::onRelease() {
    play(UP_CLIP);
    tmp = rt::services::objectAtScreen(rt::services::input().pointerPosition3());
    // Compared by identity, not by name, so letting go over another pause button does not count.
    if (tmp == &object()) {
        ButtonActionController::pause();
    }
    tmp = nullptr;
}

void PauseButton::play(std::string_view clip) {
    if (auto* animation = object().get<rt::Animation>()) {
        animation->setEnabled(true);
        animation->play(clip);
    }
}
