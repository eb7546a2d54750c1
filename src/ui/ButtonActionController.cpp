#include "ui/ButtonActionController.h"

#include "audio/Music.h"
#include "audio/Sound.h"
#include "game/Context.h"
#include "play/PlayerInfo.h"
#include "play/Timer.h"
#include "progress/MapManager.h"
#include "runtime/GameServices.h"
#include "runtime/PreferenceStore.h"
#include "runtime/World.h"
#include "ui/ButtonController.h"

#include <utility>

namespace {

void openScene(std::string_view name) {
    rt::services::world().openScene(name);
}

rt::Sequence timed(void (*act)()) {
    game::context().buttonBusy = true;
    co_await rt::wait(ButtonActionController::ACTION_WAIT);
    act();
    game::context().buttonBusy = false;
}

void startPlay(std::shared_ptr<Player> record) {
    game::play().choose(std::move(record));
    openScene(ButtonActionController::PLAY_SCENE);
}

void nextLevel() {
    const auto& current = game::play().record();
    if (!current) {
        return;
    }
    // The last level's win panel has no "next"; the test comes before adding one, so a garbled
    // level number at the top of the range cannot overflow.
    if (MapManager::IsLastLevel(current->Level)) {
        return;
    }
    // The lock is read into the record but not tested: "next" always opens the following level.
    startPlay(std::make_shared<Player>(MapManager::ReadPlayer(current->Level + 1)));
}

} // namespace

rt::Sequence ButtonActionController::h_playbutton() {
    return timed([] { openScene(MAPS_SCENE); });
}

rt::Sequence ButtonActionController::s_back() {
    return timed([] { openScene(HOME_SCENE); });
}

rt::Sequence ButtonActionController::p_menu() {
    return timed([] { openScene(MAPS_SCENE); });
}

rt::Sequence ButtonActionController::p_resume() {
    return timed([] {
        // Gone when the play scene was left while the action waited.
        if (game::context().parts.timer != nullptr) {
            game::context().parts.timer->Resume();
        }
    });
}

rt::Sequence ButtonActionController::p_retry() {
    // The same record object plays again, with what the last win raised in it.
    return timed([] {
        game::play().choose(game::play().record());
        openScene(PLAY_SCENE);
    });
}

rt::Sequence ButtonActionController::p_next() {
    return timed(&nextLevel);
}

void ButtonActionController::h_soundbutton() {
    // Written without saving: the store keeps it by its own saving.
    auto& prefs = rt::services::prefs();
    const bool wasOff = prefs.getInt(ButtonController::SOUNDSTATE) != 0;
    prefs.setInt(ButtonController::SOUNDSTATE, wasOff ? 0 : 1);
    game::context().soundOn = wasOff;
}

void ButtonActionController::h_musicbutton() {
    auto& prefs = rt::services::prefs();
    const bool wasOff = prefs.getInt(ButtonController::MUSICSTATE) != 0;
    prefs.setInt(ButtonController::MUSICSTATE, wasOff ? 0 : 1);
    if (game::context().parts.music != nullptr) {
        if (wasOff) {
            game::context().parts.music->MusicON();
        } else {
            game::context().parts.music->MusicOFF();
        }
    }
}

void ButtonActionController::s_backnoeffect() {
    openScene(HOME_SCENE);
}

void ButtonActionController::s_Item(std::shared_ptr<Player> player) {
    startPlay(std::move(player));
}

void ButtonActionController::p_pause() {
    Timer* timer = game::context().parts.timer;
    if (game::play().playing() && timer != nullptr) {
        timer->Pause(); // refused under the tutorial
    }
}
