#include "play/Timer.h"

#include "ads/AdPlacement.h"
#include "audio/Sound.h"
#include "chain/ChainController.h"
#include "daily/DailyPlay.h"
#include "panels/WinUI.h"
#include "play/PlayStart.h"
#include "progress/LevelRecords.h"
#include "records/Achievements.h"
#include "runtime/Animation.h"
#include "runtime/GameServices.h"
#include "runtime/Input.h"
#include "runtime/Log.h"
#include "runtime/PreferenceStore.h"
#include "runtime/Time.h"
#include "runtime/Widgets.h"
#include "runtime/World.h"
#include "session/Context.h"
#include "settings/SettingsPanel.h"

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
    if (game::context().parts.ads != nullptr) {
        game::context().parts.ads->showBanner();
    }
}

} // namespace

std::int32_t Timer::getStar(std::int32_t score) {
    const std::int32_t target = game::play().target();
    if (score >= target + THREE_STAR_MARGIN) {
        return 3;
    }
    if (score >= target + TWO_STAR_MARGIN) {
        return 2;
    }
    return 1;
}

void Timer::onFirstFrame() {
    game::take(game::context().parts.timer, this);
    PlaySession& play = game::play();
    Maptime = play.secondsLeft();
    const bool seenTutorial = rt::services::prefs().getInt(FT) != 0;
    if (seenTutorial) {
        rt::log("Not playing first time ");
        requestBanner();
    } else {
        // The countdown waits until the player closes the tutorial.
        setActive(TutorialUI, true);
        rt::log("Playing first time show tutorial screen");
    }
    play.enter(seenTutorial);
}

void Timer::onFrame() {
    const float dt = rt::services::time().deltaTime();
    PlaySession& play = game::play();
    if (play.ticking()) {
        const bool ranOut = play.runDown(dt);
        // Untimed, three stars' worth is as far as a play can go: it ends there.
        const bool untimedDone =
            play.untimed() && play.score() >= play.target() + THREE_STAR_MARGIN;
        updateBar(play.secondsLeft());
        if (ranOut || untimedDone) {
            hideWarning();
            decideResult();
        }
    }
    if (rt::services::input().backKeyWentDown()) {
        SettingsPanel* settings = game::context().parts.settings;
        if (settings != nullptr && settings->takeBack()) {
            // The settings closed over the pause panel, which stays.
        } else if (tutorialShown()) {
            HideTutorial();
        } else if (play.state() == PlaySession::kPlaying) {
            Pause();
        } else if (play.state() == PlaySession::kPaused) {
            Resume();
        } else {
            world().openScene(MAPS_SCENE);
        }
    }
}

void Timer::onBackground() {
    // The player cannot see the board: the play stops as the back key would stop it, and stays
    // paused when the game comes back. Under the tutorial nothing runs, so nothing changes.
    if (game::play().playing() && !tutorialShown()) {
        Pause();
    }
}

void Timer::onDestroy() {
    // The pause actions reach the play through the context; it must not outlive the play scene.
    game::release(game::context().parts.timer, this);
}

void Timer::updateBar(float t) {
    if (game::play().untimed()) {
        return; // the bar stays full and no warning comes
    }
    if (Timebar != nullptr) {
        // A zero start (a record without time) would divide by zero; show an empty bar.
        Timebar->setFillAmount(Maptime > 0.0f ? t / Maptime : 0.0f);
    }
    if (t <= WARNING_TIME && !isWarn) {
        if (game::context().parts.sound != nullptr) {
            game::context().parts.sound->warning();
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
    if (game::context().parts.chain != nullptr) {
        game::context().parts.chain->endDrawing();
    }
    const bool won = game::play().score() >= game::play().target();
    if (won) {
        win();
    } else {
        lose();
    }
    const auto& record = game::play().record();
    pendingAd_ = game::context().adPacing.noteResult(
        won, won && record && LevelRecords::IsLastLevel(record->Level),
        rt::services::time().time());
    // Kept on this script, so leaving the play scene first drops it.
    callAfter<&Timer::showInterstitial>(interstitialDelay());
}

double Timer::interstitialDelay() const {
    if (game::play().state() != PlaySession::kWon) {
        return INTERSTITIAL_DELAY;
    }
    const auto& record = game::play().record();
    const double stars = WinUI::entranceSeconds(record ? record->Stars : 0) + AD_AFTER_STARS;
    return std::max(INTERSTITIAL_DELAY, stars);
}

void Timer::lose() {
    game::play().finish(false);
    if (game::context().parts.sound != nullptr) {
        game::context().parts.sound->lose();
    }
    if (game::play().daily()) {
        // A day played and lost still counts for the streak.
        game::context().playRecords.dailyPlayed();
        daily::finishPlay(false, game::play().score(), 0);
    }
    awardAtResult();
    setActive(LoseUI, true);
}

void Timer::win() {
    game::play().finish(true);
    if (game::context().parts.sound != nullptr) {
        game::context().parts.sound->win();
    }
    auto& record = game::play().record();
    if (game::play().daily()) {
        // The day's board is no level of the map: its best and the streak have keys of their own.
        game::context().playRecords.dailyPlayed();
        daily::finishPlay(true, game::play().score(), getStar(game::play().score()));
    } else if (record && game::play().atEase()) {
        game::context().playRecords.levelWon();
        record->EaseStars = std::max(record->EaseStars, getStar(game::play().score()));
        LevelRecords::UpdateEaseByLevel(record->Level, record->EaseStars);
    } else if (record) {
        game::context().playRecords.levelWon();
        const std::int32_t score = game::play().score();
        if (score > record->BestScore) {
            record->BestScore = score;
        }
        const std::int32_t stars = getStar(score);
        if (stars > record->Stars) {
            record->Stars = stars;
        }
        // Written from the record, so the stored best never goes down.
        LevelRecords::UpdateMapByLevel(record->Level, record->Stars, record->BestScore);
    }
    awardAtResult();
    setActive(WinUI, true);
}

void Timer::awardAtResult() {
    // The result's own save came first; what it earned is saved too.
    if (achievements::check(game::context().playRecords, true) > 0) {
        rt::services::prefs().save();
    }
}

void Timer::showInterstitial() {
    AdPacing& pacing = game::context().adPacing;
    const double now = rt::services::time().time();
    pendingAd_.secondsSinceLastAd = pacing.secondsSinceLastAd(now);
    const AdPacing::Verdict verdict = AdPacing::decide(pendingAd_);
    if (verdict != AdPacing::Verdict::Show) {
        rt::log(AdPacing::heldBackLine(verdict));
        return;
    }
    // An ad that is not ready leaves the pacing as it was, so the next result may show it.
    if (game::context().parts.ads != nullptr && game::context().parts.ads->ShowInterstitial()) {
        pacing.noteShown(now);
    }
}

void Timer::Pause() {
    if (tutorialShown()) {
        return;
    }
    rt::log("Play paused");
    game::play().pause();
    setActive(PauseUI, true);
    setActive(FinishButton, game::play().untimed());
    if (PauseBtn != nullptr) {
        PauseBtn->setInteractable(false);
    }
}

void Timer::Resume() {
    rt::log("Play resumed");
    game::play().resume();
    setActive(PauseUI, false);
    if (PauseBtn != nullptr) {
        PauseBtn->setInteractable(true);
    }
}

void Timer::Finish() {
    if (game::play().state() != PlaySession::kPaused) {
        return;
    }
    rt::log("Untimed play finished by the player");
    Resume();
    decideResult();
}

void Timer::CloseTutorial() {
    if (game::context().parts.sound != nullptr) {
        game::context().parts.sound->click();
    }
    HideTutorial();
}

bool Timer::tutorialShown() const {
    return TutorialUI != nullptr && TutorialUI->activeSelf();
}

void Timer::HideTutorial() {
    rt::log("Tutorial closed: the countdown runs");
    game::play().startCountdown();
    setActive(TutorialUI, false);
    rt::services::prefs().setInt(FT, 1);
    requestBanner();
}
