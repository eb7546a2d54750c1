/*
 * Passes widget clicks on to the ButtonController in its static pointer, read afresh on each
 * click, so UIController keeps no state of its own.
 */
#include "ui/UIController.h"

#include "ui/ButtonController.h"

namespace {

// The event is a template argument, fixed at compile time; only the null test is left for the
// click.
template <void (ButtonController::*Event)()>
void forward() {
    if (ButtonController::m_ButtonController != nullptr) {
        (ButtonController::m_ButtonController->*Event)();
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
