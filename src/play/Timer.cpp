#include "play/Timer.h"

#include "ads/GoogleAdsScript.h"
#include "audio/Sound.h"
#include "chain/GameController.h"
#include "play/PlayerInfo.h"
#include "play/WinUI.h"
#include "progress/MapManager.h"
#include "runtime/Animation.h"
#include "runtime/GameServices.h"
#include "runtime/Input.h"
#include "runtime/Log.h"
#include "runtime/PreferenceStore.h"
#include "runtime/Time.h"
#include "runtime/Widgets.h"
#include "runtime/World.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

void setActive(rt::SceneObject* object, bool active) {
    if (object != nullptr) {
        object->setActive(active);
    }
}

void requestBanner() {
    if (GoogleAdsScript::instance != nullptr) {
        GoogleAdsScript::instance->showBanner();
    }
}

} // namespace

std::int32_t Timer::getStar(std::int32_t score) {
    const std::int32_t target = PlayerInfo::TargetScore;
    if (score >= target + THREE_STAR_MARGIN) {
        return 3;
    }
    if (score >= target + TWO_STAR_MARGIN) {
        return 2;
    }
    return 1;
}

void Timer::onFirstFrame() {
    get = this;
    Maptime = time;
    if (rt::services::prefs().getInt(FT) != 0) {
        rt::log("Not playing first time ");
        tick = true;
        requestBanner();
    } else {
        // The countdown waits until the player closes the tutorial.
        tick = false;
        setActive(TutorialUI, true);
        rt::log("Playing first time show tutorial screen");
    }
    GameState = STATE_PLAYING;
}

void Timer::onFrame() {
    const float dt = rt::services::time().deltaTime();
    if (tick) {
        if (PlayerInfo::AdsShowTime > 0.0f) {
            PlayerInfo::AdsShowTime -= dt;
        }
        time -= dt;
        updateBar(time);
        if (time <= 0.0f) {
            tick = false;
            hideWarning();
            decideResult();
        }
    }
    if (rt::services::input().backKeyWentDown()) {
        if (tutorialShown()) {
            HideTutorial();
        } else if (GameState == STATE_PLAYING) {
            Pause();
        } else if (GameState == STATE_PAUSED) {
            Resume();
        } else {
            world().openScene(MAPS_SCENE);
        }
    }
}

void Timer::onBackground() {
    // The player cannot see the board: the play stops as the back key would stop it, and stays
    // paused when the game comes back. Under the tutorial nothing runs, so nothing changes.
    if (GameState == STATE_PLAYING && !tutorialShown()) {
        Pause();
    }
}

void Timer::onDestroy() {
    // The pause actions reach the play through `get`; it must not outlive the play scene.
    if (get == this) {
        get = nullptr;
    }
}

void Timer::updateBar(float t) {
    if (Timebar != nullptr) {
        // A zero start (a record without time) would divide by zero; show an empty bar.
        Timebar->setFillAmount(Maptime > 0.0f ? t / Maptime : 0.0f);
    }
    if (t <= WARNING_TIME && !isWarn) {
        if (Sound::sound != nullptr) {
            Sound::sound->waring();
        }
        showWarning();
        isWarn = true;
    }
}

void Timer::showWarning() {
    if (Warning == nullptr) {
        return;
    }
    auto* animation = Warning->get<rt::Animation>();
    if (animation != nullptr) {
        animation->setEnabled(true);
    }
    // Activated before playing, so enabling it does not restart the default clip over ours.
    Warning->setActive(true);
    if (animation != nullptr) {
        animation->play(WARNING_CLIP);
    }
}

void Timer::hideWarning() {
    if (Warning == nullptr) {
        return;
    }
    if (auto* animation = Warning->get<rt::Animation>()) {
        animation->setEnabled(false);
    }
    Warning->setActive(false);
}

void Timer::decideResult() {
    // Decided at zero: a chain still being drawn scores nothing, and must not stay lit over the
    // result promising points.
    if (GameController::Action != nullptr) {
        GameController::Action->EndDrawing();
    }
    if (PlayerInfo::Info.Score < PlayerInfo::TargetScore) {
        lose();
    } else {
        win();
    }
    // Kept on this script, so leaving the play scene first drops it.
    callAfter<&Timer::showInterstitial>(interstitialDelay());
}

double Timer::interstitialDelay() const {
    if (GameState != STATE_WON) {
        return INTERSTITIAL_DELAY;
    }
    const auto& record = PlayerInfo::MapPlayer;
    const double stars = WinUI::entranceSeconds(record ? record->Stars : 0) + AD_AFTER_STARS;
    return std::max(INTERSTITIAL_DELAY, stars);
}

void Timer::lose() {
    GameState = STATE_LOST;
    if (Sound::sound != nullptr) {
        Sound::sound->lose();
    }
    tick = false;
    setActive(LoseUI, true);
}

void Timer::win() {
    GameState = STATE_WON;
    tick = false;
    if (Sound::sound != nullptr) {
        Sound::sound->win();
    }
    if (auto& record = PlayerInfo::MapPlayer) {
        const std::int32_t score = PlayerInfo::Info.Score;
        if (score > record->HightScore) {
            record->HightScore = score;
        }
        const std::int32_t stars = getStar(score);
        if (stars > record->Stars) {
            record->Stars = stars;
        }
        // Written from the record, so the stored best never goes down.
        MapManager::UpdateMapByLevel(record->Level, record->Stars, record->HightScore);
    }
    setActive(WinUI, true);
}

void Timer::showInterstitial() {
    if (PlayerInfo::AdsShowTime > 0.0f) {
        rt::log("Interstitial waits for " +
                std::to_string(static_cast<int>(std::ceil(PlayerInfo::AdsShowTime))) +
                " s more of play");
        return;
    }
    // An ad that is not ready leaves the clock run out, so the next result may show it.
    if (GoogleAdsScript::instance != nullptr && GoogleAdsScript::instance->ShowInterstitial()) {
        PlayerInfo::AdsShowTime = PlayerInfo::ADS_INTERVAL;
    }
}

void Timer::Pause() {
    if (tutorialShown()) {
        return;
    }
    rt::log("Play paused");
    tick = false;
    setActive(PauseUI, true);
    GameState = STATE_PAUSED;
    if (PauseBtn != nullptr) {
        PauseBtn->setInteractable(false);
    }
}

void Timer::Resume() {
    rt::log("Play resumed");
    tick = true;
    setActive(PauseUI, false);
    GameState = STATE_PLAYING;
    if (PauseBtn != nullptr) {
        PauseBtn->setInteractable(true);
    }
}

void Timer::CloseTutorial() {
    if (Sound::sound != nullptr) {
        Sound::sound->click();
    }
    HideTutorial();
}

bool Timer::tutorialShown() const {
    return TutorialUI != nullptr && TutorialUI->activeSelf();
}

void Timer::HideTutorial() {
    rt::log("Tutorial closed: the countdown runs");
    tick = true;
    setActive(TutorialUI, false);
    rt::services::prefs().setInt(FT, 1);
    requestBanner();
}
