/*
 * Maps the score to a fill between 0 and 1 in three straight stretches, and eases the drawn fill
 * towards it each frame. The marks follow the real score, not the eased fill, so one can light
 * before the bar gets to it.
 */
#include "hud/GoalBar.h"

#include "play/PlayStart.h"
#include "play/Timer.h"
#include "runtime/GameServices.h"
#include "runtime/Time.h"
#include "runtime/Widgets.h"
#include "session/Context.h"

#include <algorithm>
#include <cmath>

std::array<std::int32_t, 3> GoalBar::markScores(std::int32_t target) {
    return {target, target + Timer::TWO_STAR_MARGIN, target + Timer::THREE_STAR_MARGIN};
}

// Finds the first mark above the score and interpolates from the mark before it. With a target of
// 1000, a score of 500 is half of the first stretch: 0.6 * 0.5 = 0.3. Past the last mark the bar
// is full, and the clamp holds a negative score at 0.
float GoalBar::fraction(std::int32_t score, std::int32_t target) {
    const auto marks = markScores(target);
    float from = 0.0f;
    std::int32_t fromScore = std::min(0, target);
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (score < marks[i]) {
            const float span = static_cast<float>(marks[i] - fromScore);
            const float part = span > 0.0f ? static_cast<float>(score - fromScore) / span : 1.0f;
            return std::clamp(from + (MARK_AT[i] - from) * part, 0.0f, 1.0f);
        }
        from = MARK_AT[i];
        fromScore = marks[i];
    }
    return 1.0f;
}

void GoalBar::onFirstFrame() {
    // Starts at the true place, so the bar does not sweep up from empty when the scene opens.
    shown_ = fraction(game::play().score(), game::play().target());
}

void GoalBar::onFrame() {
    const std::int32_t score = game::play().score();
    const float goal = fraction(score, game::play().target());
    const float tenths = rt::services::time().deltaTime() * 10.0f;
    // The power makes the easing independent of frame rate: 0.1 s leaves 0.4 of the gap, and two
    // frames of 0.05 s leave the same.
    shown_ = goal + (shown_ - goal) * std::pow(1.0f - EASE_PER_TENTH, tenths);
    // The easing only ever nears its goal, so the last sliver is closed at once.
    if (std::abs(goal - shown_) < 0.002f) {
        shown_ = goal;
    }
    if (Fill != nullptr) {
        Fill->setFillAmount(shown_);
    }
    const auto marks = markScores(game::play().target());
    for (std::size_t i = 0; i < Marks.size(); ++i) {
        if (Marks[i] != nullptr) {
            Marks[i]->setColor(score >= marks[i] ? REACHED : WAITING);
        }
    }
}

bool GoalBar::reached(const rt::Image& mark) {
    const rt::Color c = mark.color();
    return c.r == REACHED.r && c.g == REACHED.g && c.b == REACHED.b && c.a == REACHED.a;
}
