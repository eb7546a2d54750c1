// One play's shared state: the level record being played, its target, the running score, the
// countdown, the play's state and the board's lock. The map (or a shortcut) chooses the record, the
// play scene begins the session when it opens, and every script of the play reads it through
// game::play(). Only the named operations below change it, so one place answers who changes what.
//
// It outlives the play scene (the map shows the played level's page; a replay prints the last
// play's score and state), and is replaced by the next choice. Main thread only.
#pragma once

#include "progress/Player.h"
#include "settings/Settings.h"

#include <cstdint>
#include <memory>

class PlaySession {
public:
    // The play's state, as the board report and the replay line print it.
    static constexpr std::int32_t kNone = -1;
    static constexpr std::int32_t kPlaying = 0;
    static constexpr std::int32_t kPaused = 1;
    static constexpr std::int32_t kLost = 2;
    static constexpr std::int32_t kWon = 3;
    // Added to the level's time allowance; the countdown starts one second above that.
    static constexpr float kExtraTime = 60.0f;

    // The record to play next (chosen on the map or "next"): the score starts again.
    void choose(std::shared_ptr<Player> record);
    // The day's board of `day` (a day number) on its own record: dealt from the day's seed.
    void chooseDaily(std::shared_ptr<Player> record, std::int32_t day, std::uint64_t seed);
    // "retry": the same record (and the same day's board) again, from a score of 0.
    void again() { score_ = 0; }
    // The play scene opens on the chosen record: its target and its countdown, on the clock the
    // player chose (relaxed: the countdown ten times over; off: it never runs down). Nothing
    // chosen, nothing changes.
    void begin(settings::Clock clock = settings::Clock::Normal);
    settings::Clock clock() const { return clock_; }
    bool untimed() const { return clock_ == settings::Clock::Off; }
    // Won on a clock other than the normal one: the stars are earned at ease.
    bool atEase() const { return clock_ != settings::Clock::Normal; }

    const std::shared_ptr<Player>& record() const { return record_; }
    // A play of the day's board, its day number and the seed it is dealt from.
    bool daily() const { return daily_; }
    std::int32_t dailyDay() const { return dailyDay_; }
    std::uint64_t dailySeed() const { return dailySeed_; }
    std::int32_t target() const { return target_; }
    std::int32_t score() const { return score_; }
    // Seconds left on the countdown, and whether it runs.
    float secondsLeft() const { return secondsLeft_; }
    bool ticking() const { return ticking_; }
    std::int32_t state() const { return state_; }
    bool playing() const { return state_ == kPlaying; }
    // The countdown's length when the play began (the record's allowance and the extra minute).
    float allowance() const { return allowance_; }

    // The play scene's first frame: being played, the countdown running or (under a first play's
    // tutorial) waiting.
    void enter(bool countdownRuns);
    // The tutorial closed: the countdown runs.
    void startCountdown();
    void pause();
    void resume();
    // Runs the countdown by `seconds` while it ticks; true in the call that reaches zero, which
    // stops it. Untimed, it stands still.
    bool runDown(float seconds);
    // The result, decided when the countdown reached zero.
    void finish(bool won);
    // Points a clear earned (or a pair cost), while playing; the score never goes below 0.
    void credit(std::int32_t points);

    // The board's lock: taken while a chain resolves (and while a shuffle's fruits glide), ended
    // when the refill has landed. No chain is drawn while it is held.
    bool boardLocked() const { return boardLocked_; }
    void lockBoard() { boardLocked_ = true; }
    void unlockBoard() { boardLocked_ = false; }

    // For a test or a tool that sets a play up: the score and the seconds left as given.
    void setScore(std::int32_t score) { score_ = score; }
    void setSecondsLeft(float seconds) { secondsLeft_ = seconds; }
    void setTarget(std::int32_t target) { target_ = target; }
    void setTicking(bool ticking) { ticking_ = ticking; }
    void setState(std::int32_t state) { state_ = state; }

private:
    std::shared_ptr<Player> record_;
    std::int32_t target_ = 0;
    std::int32_t score_ = 0;
    float secondsLeft_ = 0.0f;
    float allowance_ = 0.0f;
    bool ticking_ = false;
    settings::Clock clock_ = settings::Clock::Normal;
    std::int32_t state_ = kNone;
    bool boardLocked_ = false;
    bool daily_ = false;
    std::int32_t dailyDay_ = 0;
    std::uint64_t dailySeed_ = 0;
};
