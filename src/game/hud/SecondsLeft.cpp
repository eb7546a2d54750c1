/*
 * Each frame turns the play's remaining time into whole seconds and rewrites the label only when
 * that number changes; an untimed play shows its mark instead.
 */
#include "hud/SecondsLeft.h"

#include "play/Timer.h"
#include "runtime/Widgets.h"
#include "session/Context.h"

#include <charconv>
#include <cmath>

// 0.2 gives 1 and 3.0 gives 3; zero and below give 0.
std::int32_t SecondsLeft::shownSeconds(float timeLeft) {
    return timeLeft > 0.0f ? static_cast<std::int32_t>(std::ceil(timeLeft)) : 0;
}

void SecondsLeft::onFrame() {
    if (game::play().untimed()) {
        if (Label != nullptr) {
            Label->setText(UNTIMED_MARK);
        }
        return;
    }
    const std::int32_t seconds = shownSeconds(game::play().secondsLeft());
    // Without a label shown_ stays unchanged, so a label set later is still written.
    if (seconds == shown_ || Label == nullptr) {
        return;
    }
    shown_ = seconds;
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, seconds).ptr;
    Label->setText({digits, static_cast<std::size_t>(end - digits)});
}
