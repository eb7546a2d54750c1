/*
 * Carries one play from the choice of a record to its result. A record is chosen first, begin()
 * derives the target and countdown from it, and enter() starts play; runDown() then reports the
 * end of time, and finish() sets the result.
 */
#include "session/PlaySession.h"

#include <algorithm>
#include <utility>

void PlaySession::choose(std::shared_ptr<Player> record) {
    record_ = std::move(record);
    score_ = 0;
    daily_ = false;
}

void PlaySession::chooseDaily(std::shared_ptr<Player> record, std::int32_t day,
                              std::uint64_t seed) {
    // Comes first because choose() clears the daily flag set below.
    choose(std::move(record));
    daily_ = true;
    dailyDay_ = day;
    dailySeed_ = seed;
}

void PlaySession::begin(settings::Clock clock) {
    if (!record_) {
        return;
    }
    clock_ = clock;
    allowance_ = record_->GameTime + kExtraTime;
    if (clock == settings::Clock::Relaxed) {
        allowance_ *= settings::kRelaxedFactor;
    }
    target_ = record_->Target;
    // The relaxed factor covers the extra minute but not this second: a GameTime of 60 on the
    // normal clock gives an allowance of 120 and a start at 121.
    secondsLeft_ = allowance_ + 1.0f;
}

void PlaySession::enter(bool countdownRuns) {
    ticking_ = countdownRuns;
    state_ = kPlaying;
}

void PlaySession::startCountdown() {
    ticking_ = true;
}

void PlaySession::pause() {
    ticking_ = false;
    state_ = kPaused;
}

void PlaySession::resume() {
    ticking_ = true;
    state_ = kPlaying;
}

bool PlaySession::runDown(float seconds) {
    if (!ticking_ || untimed()) {
        return false;
    }
    secondsLeft_ -= seconds;
    if (secondsLeft_ > 0.0f) {
        return false;
    }
    // Stopping here makes later calls return false, so the end is reported once.
    ticking_ = false;
    return true;
}

void PlaySession::finish(bool won) {
    ticking_ = false;
    state_ = won ? kWon : kLost;
}

void PlaySession::credit(std::int32_t points) {
    if (state_ == kPlaying) {
        score_ = std::max(score_ + points, 0);
    }
}
