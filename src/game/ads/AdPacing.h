// When a full-screen ad may follow a result. A new player meets none in their first session or
// before their third win, the end of the game is never covered, ads stay three minutes apart on
// any screen (a run's start counts as the last one, so reopening the game does not bring one at
// once), and a second loss in a row is left alone.
//
// The counts of sessions (runs with a result) and wins live in the preference store; the rest
// lasts one run, in the game's context. Main thread only.
#pragma once

#include <cstdint>
#include <string_view>

class AdPacing {
public:
    // Store keys: runs of the game that had a result, and levels won (every win, a retried
    // level's too).
    static constexpr std::string_view SESSION_COUNT = "SessionCount";
    static constexpr std::string_view WIN_COUNT = "WinCount";
    static constexpr std::int32_t kFirstAdSession = 2;
    static constexpr std::int32_t kFirstAdWin = 3;
    // Seconds of frames on any screen from one ad (or the run's start) to the next.
    static constexpr double kSpacingSeconds = 180.0;

    enum class Verdict { Show, FirstSession, FewWins, TooSoon, GameComplete, LossAfterLoss };

    // What a decision looks at.
    struct Facts {
        std::int32_t session = 0; // this run's number, 1 for the first
        std::int32_t wins = 0;    // wins so far, this result's included
        double secondsSinceLastAd = 0.0;
        bool won = false;
        bool lastLevel = false;    // the result is a win of the game's last level
        bool previousLost = false; // the result before this one, in this run, was a loss
    };

    static Verdict decide(const Facts& facts);
    // The log line of a held-back ad (empty for Show).
    static const char* heldBackLine(Verdict verdict);

    // Numbers this run's session, one after the store's count: once per run, by the ads object
    // that lives through it. The count is stored with the run's first result.
    void beginSession();
    // A result: counts a win in the store and remembers whether the run's last result was a loss.
    // Returns the facts the ad after it is decided on.
    Facts noteResult(bool won, bool lastLevel, double now);
    // An ad was shown at `now`.
    void noteShown(double now) { lastAdAt_ = now; }
    double secondsSinceLastAd(double now) const { return now - lastAdAt_; }

    std::int32_t session() const { return session_; }

    // For tests: the player is back for a later session with three wins behind them and the last
    // ad long ago, so the next result may bring one.
    void makeDue();

private:
    std::int32_t session_ = 0;
    double lastAdAt_ = 0.0;
    bool lastLost_ = false;
    bool sessionStored_ = false;
};
