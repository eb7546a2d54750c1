/*
 * Builds the lose panel's two lines from the play's score and target each time the panel is
 * enabled.
 */
#include "panels/LoseSummary.h"

#include "play/PlayStart.h"
#include "runtime/Widgets.h"
#include "session/Context.h"

std::string LoseSummary::scoreLine(std::int32_t score) {
    return "Score " + std::to_string(score);
}

std::string LoseSummary::shortLine(std::int32_t score, std::int32_t target) {
    // 1200 against a target of 1500 gives 300; a score at or over the target gives 0, not a
    // negative number.
    const std::int32_t missing = target > score ? target - score : 0;
    return std::to_string(missing) + " short of the target " + std::to_string(target);
}

void LoseSummary::onEnable() {
    const std::int32_t score = game::play().score();
    if (ScoreText != nullptr) {
        ScoreText->setText(scoreLine(score));
    }
    if (ShortText != nullptr) {
        ShortText->setText(shortLine(score, game::play().target()));
    }
}
