#include "buttons/PauseUI.h"

#include "buttons/StoredSwitches.h"
#include "play/Timer.h"
#include "runtime/Widgets.h"
#include "session/Context.h"

void PauseUI::onFirstFrame() {
    // Shown some other way than by a pause, the panel keeps the pictures the scene gave it.
    if (game::play().state() == PlaySession::kPaused) {
        defautButton();
    }
}

void PauseUI::defautButton() {
    ui::showStoredSwitches(SoundSprite, 4);
}
