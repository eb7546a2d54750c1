/*
 * Animates the shown number from where it stands to the latest score. countTo sets the ends and
 * takes the first step, then onFrame advances the age until COUNT_TIME is reached; the label is
 * rewritten only when the whole number changes.
 */
#include "hud/ScoreCount.h"

#include "runtime/GameServices.h"
#include "runtime/Time.h"
#include "runtime/Widgets.h"

#include <algorithm>
#include <charconv>
#include <cmath>

std::int32_t ScoreCount::between(std::int32_t from, std::int32_t to, float progress) {
    const double p = std::clamp(static_cast<double>(progress), 0.0, 1.0);
    if (p >= 1.0) {
        return to;
    }
    // Cubic ease-out: halfway from 0 to 100 gives 1 - 0.125 = 0.875, shown as 87.
    const double eased = 1.0 - (1.0 - p) * (1.0 - p) * (1.0 - p);
    const double span = static_cast<double>(to) - static_cast<double>(from);
    // Truncated towards `from`, so the last step lands on `to` exactly at the end.
    return from + static_cast<std::int32_t>(std::trunc(span * eased));
}

void ScoreCount::countTo(std::int32_t score) {
    if (!placed_) {
        placed_ = true;
        from_ = to_ = score;
        age_ = COUNT_TIME;
        shown_ = score;
        write();
        return;
    }
    // Repeating the current goal must not restart a count that is under way.
    if (score == to_) {
        return;
    }
    // Starts from the number on show, so a new score in mid-count causes no jump.
    from_ = shown_;
    to_ = score;
    age_ = 0.0f;
    const rt::Time& clock = rt::services::time();
    startFrame_ = clock.frameCount();
    advance(clock.deltaTime());
}

void ScoreCount::onFrame() {
    const rt::Time& clock = rt::services::time();
    // Without this check, an onFrame later in the starting frame would add the same delta time
    // twice.
    if (counting() && clock.frameCount() != startFrame_) {
        advance(clock.deltaTime());
    }
}

void ScoreCount::advance(float seconds) {
    age_ = std::min(age_ + seconds, COUNT_TIME);
    show(between(from_, to_, age_ / COUNT_TIME));
}

void ScoreCount::show(std::int32_t value) {
    if (value != shown_) {
        shown_ = value;
        write();
    }
}

void ScoreCount::write() {
    if (Label == nullptr) {
        return;
    }
    // Room for the longest 32-bit value, "-2147483648", which takes 11 characters.
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, shown_).ptr;
    Label->setText({digits, static_cast<std::size_t>(end - digits)});
}
