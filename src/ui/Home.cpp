#include "ui/Home.h"

#include "runtime/Engine.h"
#include "runtime/Renderers.h"
#include "ui/ButtonController.h"
#include "ui/StoredSwitches.h"

void Home::onFirstFrame() {
    defautButton();
}

void Home::onFrame() {
    if (rt::engine().input().backKeyWentDown()) {
        rt::engine().quit();
    }
}

void Home::OnPlayButtonClick() {
    if (ButtonController::m_ButtonController != nullptr) {
        ButtonController::m_ButtonController->GoToMap();
    }
}

void Home::defautButton() {
    ui::showStoredSwitches(SoundSprite, 0);
}
