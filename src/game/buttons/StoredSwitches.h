// What the title screen and the pause panel do when they open: bring the stored sound and music
// switches to life and draw them with the dispatcher's pictures.
#pragma once

#include "audio/SoundSwitches.h"
#include "buttons/ButtonController.h"
#include "runtime/GameServices.h"
#include "runtime/PreferenceStore.h"
#include "session/Context.h"

#include <array>
#include <cstddef>

namespace ui {

// renderers[0] shows the sound switch, renderers[1] the music switch; `firstPicture` is the
// index of "sound on" among ButtonSprite (on, off, music on, music off follow in that order).
template <class Renderer>
void showStoredSwitches(const std::array<Renderer*, 2>& renderers, std::size_t firstPicture) {
    sound_switches::applyStored();
    const ButtonController* dispatcher = game::context().parts.buttons;
    if (dispatcher == nullptr) {
        return; // nothing to draw with: the pictures stay as the scene gave them
    }
    auto& prefs = rt::services::prefs();
    const bool soundOff = !sound_switches::isOn(prefs.getInt(ButtonController::SOUNDSTATE));
    const bool musicOff = !sound_switches::isOn(prefs.getInt(ButtonController::MUSICSTATE));
    const std::size_t pictures[2] = {firstPicture + (soundOff ? 1 : 0),
                                     firstPicture + 2 + (musicOff ? 1 : 0)};
    for (std::size_t i = 0; i < 2; ++i) {
        if (renderers[i] != nullptr) {
            renderers[i]->setSprite(dispatcher->ButtonSprite[pictures[i]]);
        }
    }
}

} // namespace ui
