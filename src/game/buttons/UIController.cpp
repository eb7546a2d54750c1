/*
 * Passes widget clicks to whichever dispatcher is registered in the context at that moment, so no
 * pointer to it is kept here. Sharing is handled here instead, without the dispatcher.
 */
#include "buttons/UIController.h"

#include "audio/Sound.h"
#include "buttons/ButtonController.h"
#include "daily/DailyPlay.h"
#include "session/Context.h"

namespace {

// The handler is a template argument, so each click method names only its event and the null check
// stays in one place.
template <void (ButtonController::*Event)()>
void forward() {
    if (game::context().parts.buttons != nullptr) {
        (game::context().parts.buttons->*Event)();
    }
}

} // namespace

void UIController::OnMusicButtonClick() {
    forward<&ButtonController::MusicPlayEvent>();
}

void UIController::OnSoundButtonClick() {
    forward<&ButtonController::SoundPlayEvent>();
}

void UIController::RetryButtonClick() {
    forward<&ButtonController::RetryEvent>();
}

void UIController::ResumeButtonClick() {
    forward<&ButtonController::ResumePressEvent>();
}

void UIController::HomeButtonClick() {
    forward<&ButtonController::MenuButtonEvent>();
}

void UIController::NextButtonClick() {
    forward<&ButtonController::NextButtonEvent>();
}

void UIController::ShareButtonClick() {
    if (game::context().parts.sound != nullptr) {
        game::context().parts.sound->click();
    }
    daily::shareAgain();
}
