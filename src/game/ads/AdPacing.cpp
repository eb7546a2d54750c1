/*
 * Decides whether an ad may follow a result. Each result goes through noteResult, which updates
 * the stored counts and collects the facts, and decide then turns those facts into a verdict
 * without touching any state. beginSession has to come before the first result, because noteResult
 * stores the session number it set. An ad that was shown must be reported through noteShown, or
 * the spacing is still measured from the earlier one.
 */
#include "ads/AdPacing.h"

#include "runtime/GameServices.h"
#include "runtime/PreferenceStore.h"
#include "runtime/Time.h"

#include <algorithm>
#include <limits>

namespace {

std::int32_t addOne(std::int32_t count) {
    // Stops at the largest value, since signed overflow is undefined.
    return count < std::numeric_limits<std::int32_t>::max() ? count + 1 : count;
}

} // namespace

// The first matching rule wins, so the order fixes which reason is logged: a loss after a loss in
// session 1 gives FirstSession, not LossAfterLoss.
AdPacing::Verdict AdPacing::decide(const Facts& facts) {
    if (facts.won && facts.lastLevel) {
        return Verdict::GameComplete;
    }
    if (facts.session < kFirstAdSession) {
        return Verdict::FirstSession;
    }
    if (facts.wins < kFirstAdWin) {
        return Verdict::FewWins;
    }
    if (!facts.won && facts.previousLost) {
        return Verdict::LossAfterLoss;
    }
    if (facts.secondsSinceLastAd < kSpacingSeconds) {
        return Verdict::TooSoon;
    }
    return Verdict::Show;
}

const char* AdPacing::heldBackLine(Verdict verdict) {
    // One line each, indexed by the verdict; Show has none.
    static constexpr const char* kLines[] = {
        "",
        "Interstitial waits for the player's second session",
        "Interstitial waits for the player's third win",
        "Interstitial waits for three minutes after the last one",
        "Interstitial skipped: the game is complete",
        "Interstitial skipped: a loss after a loss",
    };
    // A new verdict needs its line at the same position as in the enum.
    return kLines[static_cast<int>(verdict)];
}

void AdPacing::beginSession() {
    session_ = addOne(std::max(rt::services::prefs().getInt(SESSION_COUNT), 0));
}

void AdPacing::makeDue() {
    rt::PreferenceStore& prefs = rt::services::prefs();
    prefs.setInt(WIN_COUNT, std::max(prefs.getInt(WIN_COUNT), kFirstAdWin));
    session_ = std::max(session_, kFirstAdSession);
    // Exactly the spacing ago is enough, as decide holds back only below 180.
    lastAdAt_ = rt::services::time().time() - kSpacingSeconds;
}

AdPacing::Facts AdPacing::noteResult(bool won, bool lastLevel, double now) {
    rt::PreferenceStore& prefs = rt::services::prefs();
    if (!sessionStored_) {
        // Stored with the run's first result, not at its start: a start changes nothing stored.
        prefs.setInt(SESSION_COUNT, std::max(prefs.getInt(SESSION_COUNT), session_));
        sessionStored_ = true;
    }
    std::int32_t wins = std::max(prefs.getInt(WIN_COUNT), 0);
    if (won) {
        wins = addOne(wins);
        prefs.setInt(WIN_COUNT, wins);
    }
    // Takes lastLost_ while it still describes the previous result; the next statement overwrites
    // it.
    const Facts facts{.session = session_,
                      .wins = wins,
                      .secondsSinceLastAd = now - lastAdAt_,
                      .won = won,
                      .lastLevel = lastLevel,
                      .previousLost = lastLost_};
    lastLost_ = !won;
    return facts;
}
