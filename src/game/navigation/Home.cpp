/*
 * Shows the stored switches on the first frame, then watches the back key, while the play button
 * hands its tap to the button dispatcher in the session context.
 */
#include "navigation/Home.h"

#include "buttons/ButtonController.h"
#include "buttons/StoredSwitches.h"
#include "runtime/GameServices.h"
#include "runtime/Input.h"
#include "runtime/Renderers.h"
#include "session/Context.h"
#include "settings/SettingsPanel.h"

void Home::onFirstFrame() {
    defautButton();
}

void Home::onFrame() {
    if (rt::services::input().backKeyWentDown()) {
        // An open settings panel closes first; the title's back key quits.
        if (SettingsPanel* settings = game::context().parts.settings) {
            // True means the panel used up this key press, so returning here keeps the same press
            // from also quitting the game.
            if (settings->takeBack()) {
                return;
            }
        }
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
