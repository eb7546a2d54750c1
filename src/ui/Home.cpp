/*
 * Shows the stored switches on the first frame, quits on the back key, and passes a play click to
 * the registered button controller, if there is one.
 */
#include "ui/Home.h"

#include "game/Context.h"
#include "runtime/GameServices.h"
#include "runtime/Input.h"
#include "runtime/Renderers.h"
#include "ui/ButtonController.h"
#include "ui/StoredSwitches.h"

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
