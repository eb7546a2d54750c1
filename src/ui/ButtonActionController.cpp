#include "ui/ButtonActionController.h"

#include "audio/Music.h"
#include "audio/Sound.h"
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
    ButtonController::IsTouch = true;
    co_await rt::wait(ButtonActionController::ACTION_WAIT);
    act();
    ButtonController::IsTouch = false;
}

void startPlay(std::shared_ptr<Player> record) {
    PlayerInfo::MapPlayer = std::move(record);
    PlayerInfo::Info.Score = 0;
    openScene(ButtonActionController::PLAY_SCENE);
}

void nextLevel() {
    const auto& current = PlayerInfo::MapPlayer;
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
        if (Timer::get != nullptr) {
            Timer::get->Resume();
        }
    });
}

rt::Sequence ButtonActionController::p_retry() {
    // The same record object plays again, with what the last win raised in it.
    return timed([] {
        PlayerInfo::Info.Score = 0;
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
    Sound::isSound = wasOff;
}

void ButtonActionController::h_musicbutton() {
    auto& prefs = rt::services::prefs();
    const bool wasOff = prefs.getInt(ButtonController::MUSICSTATE) != 0;
    prefs.setInt(ButtonController::MUSICSTATE, wasOff ? 0 : 1);
    if (Music::music != nullptr) {
        if (wasOff) {
            Music::music->MusicON();
        } else {
            Music::music->MusicOFF();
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
    if (Timer::GameState != Timer::STATE_PLAYING || Timer::get == nullptr ||
        Timer::get->tutorialShown()) {
        return;
    }
    Timer::tick = false;
    Timer::GameState = Timer::STATE_PAUSED;
    Timer::get->Pause();
}
