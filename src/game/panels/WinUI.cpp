/*
 * Fills the win panel in two stages. The first frame starts a sequence that writes the numbers and
 * arranges the buttons, waits, and then starts a second sequence for the stars. The celebration
 * and the bear are outside that chain and wait for WinAnimationDone. The star delays also feed
 * entranceSeconds, which the level timer uses to hold back its ad, so the two must keep the same
 * timing.
 */
#include "panels/WinUI.h"

#include "play/PlayStart.h"
#include "progress/LevelRecords.h"
#include "runtime/Animation.h"
#include "runtime/GameServices.h"
#include "runtime/Time.h"
#include "runtime/Widgets.h"
#include "session/Context.h"
#include "settings/Settings.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kTargetFrameRate = 60;

void write(rt::Text* text, std::int32_t value) {
    if (text != nullptr) {
        text->setText(std::to_string(value));
    }
}

void setActive(rt::SceneObject* object, bool active) {
    if (object != nullptr) {
        object->setActive(active);
    }
}

} // namespace

double WinUI::entranceSeconds(std::int32_t stars) {
    // Clamped as StarAnimation clamps it, so a count of 7 is timed as the three stars that can
    // appear.
    const std::int32_t shown = std::clamp(stars, 0, 3);
    if (shown == 0) {
        return ENTRANCE_SECONDS;
    }
    // Three stars take 1.2 + 0.5 * 2 + 0.35 = 2.55 seconds, one star 1.55; the last star adds its
    // pop but no further interval.
    return std::max(ENTRANCE_SECONDS, STAR_DELAY + STAR_INTERVAL * (shown - 1) + STAR_POP_SECONDS);
}

void WinUI::onFirstFrame() {
    startSequence(opening());
}

rt::Sequence WinUI::opening() {
    rt::services::time().setTargetFrameRate(kTargetFrameRate);
    // The numbers and buttons are set before the wait, so they are right while the panel is still
    // coming in. The play may have no record: the best score then reads 0 and no star comes.
    const auto& record = game::play().record();
    GameScore = game::play().score();
    SetNumberTarget(game::play().target());
    SetNumberHiScore(record ? record->BestScore : 0);
    SetNumber(GameScore);
    showGameComplete(record && LevelRecords::IsLastLevel(record->Level));
    co_await rt::wait(STAR_DELAY);
    // A win at ease shows the stars at ease: the timed best is another count.
    const std::int32_t stars = !record                 ? 0
                               : game::play().atEase() ? record->EaseStars
                                                       : record->Stars;
    startSequence(StarAnimation(stars));
}

rt::Sequence WinUI::StarAnimation(std::int32_t s) {
    // A record edited by hand may claim more stars than the panel has.
    const std::int32_t shown = std::clamp(s, 0, static_cast<std::int32_t>(star.size()));
    for (std::int32_t i = 0; i < shown; ++i) {
        rt::SceneObject* figure = star[static_cast<std::size_t>(i)];
        if (figure != nullptr) {
            figure->setActive(true);
            if (auto* animation = figure->get<rt::Animation>()) {
                animation->setEnabled(true);
            }
        }
        // An unset star still takes its interval, so the others keep their beat: 1.2, 1.7 and 2.2
        // seconds after opening.
        co_await rt::wait(STAR_INTERVAL);
    }
}

void WinUI::showGameComplete(bool complete) {
    // Nothing follows the last level, nor the day's board (its strip has the share button).
    const bool nothingNext = complete || game::play().daily();
    setActive(NextButton, !nothingNext);
    setActive(GameComplete, complete);
    if (ButtonRow != nullptr) {
        const rt::Vec3 at = ButtonRow->transform().localPosition();
        // The x is set outright, not added to, so a repeated call cannot push the row further.
        ButtonRow->transform().setLocalPosition({nothingNext ? ButtonRowShift : 0.0f, at.y, at.z});
    }
    if (complete && TotalStarsText != nullptr) {
        TotalStarsText->setText(std::to_string(LevelRecords::TotalStars()) + " / " +
                                std::to_string(LevelRecords::MaxStars()));
    }
}

void WinUI::WinAnimationDone() {
    // The confetti bursts across the card; the bear only stands there.
    setActive(celebration, !settings::reducedMotion());
    setActive(HappyBear, true);
}

void WinUI::SetNumber(std::int32_t score) {
    write(ScoreText, score);
}

void WinUI::SetNumberTarget(std::int32_t score) {
    write(ScoreTargetText, score);
}

void WinUI::SetNumberHiScore(std::int32_t score) {
    write(ScoreHightText, score);
}
