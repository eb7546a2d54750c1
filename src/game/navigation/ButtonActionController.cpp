#include "navigation/ButtonActionController.h"

#include "audio/Music.h"
#include "audio/Sound.h"
#include "audio/SoundSwitches.h"
#include "buttons/ButtonController.h"
#include "daily/DailyPlay.h"
#include "play/PlayStart.h"
#include "play/Timer.h"
#include "progress/LevelRecords.h"
#include "runtime/GameServices.h"
#include "runtime/PreferenceStore.h"
#include "runtime/World.h"
#include "session/Context.h"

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
    if (LevelRecords::IsLastLevel(current->Level)) {
        return;
    }
    // The lock is read into the record but not tested: "next" always opens the following level.
    startPlay(std::make_shared<Player>(LevelRecords::ReadPlayer(current->Level + 1)));
}

} // namespace

rt::Sequence ButtonActionController::openMap() {
    return timed([] { openScene(MAPS_SCENE); });
}

rt::Sequence ButtonActionController::backToTitle() {
    return timed([] { openScene(HOME_SCENE); });
}

rt::Sequence ButtonActionController::menu() {
    return timed([] { openScene(MAPS_SCENE); });
}

rt::Sequence ButtonActionController::resume() {
    return timed([] {
        // Gone when the play scene was left while the action waited.
        if (game::context().parts.timer != nullptr) {
            game::context().parts.timer->Resume();
        }
    });
}

rt::Sequence ButtonActionController::retry() {
    // The same record object plays again, with what the last win raised in it.
    return timed([] {
        game::play().again();
        openScene(PLAY_SCENE);
    });
}

rt::Sequence ButtonActionController::next() {
    return timed(&nextLevel);
}

rt::Sequence ButtonActionController::openRecords() {
    return timed([] { openScene(RECORDS_SCENE); });
}

rt::Sequence ButtonActionController::openDaily() {
    return timed([] {
        daily::chooseToday();
        openScene(PLAY_SCENE);
    });
}

void ButtonActionController::toggleSound() {
    // Written without saving: the store keeps it by its own saving.
    auto& prefs = rt::services::prefs();
    const bool wasOff = !sound_switches::isOn(prefs.getInt(ButtonController::SOUNDSTATE));
    prefs.setInt(ButtonController::SOUNDSTATE, wasOff ? sound_switches::kOn : sound_switches::kOff);
    game::context().soundOn = wasOff;
}

void ButtonActionController::toggleMusic() {
    auto& prefs = rt::services::prefs();
    const bool wasOff = !sound_switches::isOn(prefs.getInt(ButtonController::MUSICSTATE));
    prefs.setInt(ButtonController::MUSICSTATE, wasOff ? sound_switches::kOn : sound_switches::kOff);
    if (game::context().parts.music != nullptr) {
        if (wasOff) {
            game::context().parts.music->MusicON();
        } else {
            game::context().parts.music->MusicOFF();
        }
    }
}

void ButtonActionController::backToTitleAtOnce() {
    openScene(HOME_SCENE);
}

void ButtonActionController::playRecord(std::shared_ptr<Player> player) {
    startPlay(std::move(player));
}

void ButtonActionController::pause() {
    Timer* timer = game::context().parts.timer;
    if (game::play().playing() && timer != nullptr) {
        timer->Pause(); // refused under the tutorial
    }
}
