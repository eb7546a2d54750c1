#include "navigation/Home.h"

#include "buttons/ButtonController.h"
#include "buttons/StoredSwitches.h"
#include "runtime/GameServices.h"
#include "runtime/Input.h"
#include "runtime/Renderers.h"
#include "session/Context.h"

void Home::onFirstFrame() {
    defautButton();
}

void Home::onFrame() {
    if (rt::services::input().backKeyWentDown()) {
        rt::services::quit();
    }
}

void Home::OnPlayButtonClick() {
    if (game::context().parts.buttons != nullptr) {
        game::context().parts.buttons->GoToMap();
    }
}

void Home::defautButton() {
    ui::showStoredSwitches(SoundSprite, 0);
}
