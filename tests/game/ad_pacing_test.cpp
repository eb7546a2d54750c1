// When the full-screen ad may follow a result: the rules one by one, then a new player's first
// session and a later one on the same store, with the ads they met counted.
#include "Journey.h"
#include "TempDir.h"
#include "ads/AdPacing.h"
#include "headless/HeadlessRunner.h"
#include "play/Timer.h"
#include "progress/LevelRecords.h"
#include "runtime/Log.h"
#include "runtime/PreferenceStore.h"
#include "scenes/PlayScene.h"
#include "session/Context.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using Verdict = AdPacing::Verdict;
using testing_support::Journey;
using testing_support::TempDir;

TEST(AdPacing, EachRuleHoldsTheAdBackOnItsOwn) {
    // A returning player's win, long after the last ad: the one case that shows.
    const AdPacing::Facts due{
        .session = 2, .wins = 3, .secondsSinceLastAd = 180.0, .won = true, .lastLevel = false};
    struct Case {
        const char* what;
        AdPacing::Facts facts;
        Verdict verdict;
    };
    auto with = [&](auto change) {
        AdPacing::Facts f = due;
        change(f);
        return f;
    };
    const Case cases[] = {
        {"due", due, Verdict::Show},
        {"first session, many wins", with([](auto& f) { f.session = 1, f.wins = 40; }),
         Verdict::FirstSession},
        {"later session, two wins", with([](auto& f) { f.wins = 2; }), Verdict::FewWins},
        {"later session, third win", with([](auto& f) { f.wins = 3; }), Verdict::Show},
        {"a second under three minutes", with([](auto& f) { f.secondsSinceLastAd = 179.0; }),
         Verdict::TooSoon},
        {"the last level won", with([](auto& f) { f.lastLevel = true; }), Verdict::GameComplete},
        {"the last level lost", with([](auto& f) { f.lastLevel = true, f.won = false; }),
         Verdict::Show},
        {"a loss after a loss", with([](auto& f) { f.won = false, f.previousLost = true; }),
         Verdict::LossAfterLoss},
        {"a first loss", with([](auto& f) { f.won = false; }), Verdict::Show},
        {"a win after a loss", with([](auto& f) { f.previousLost = true; }), Verdict::Show},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AdPacing::decide(c.facts), c.verdict) << c.what;
    }
}

// One run of the game on the player's store: each result played through the level shortcut
// (whose scene brings the ads object), with the countdown set to how long the play lasts.
class Session {
public:
    explicit Session(const std::string& prefs)
        : run_({.engine = {.prefsFile = prefs, .prefsMerge = LevelRecords::MergeRecord},
                .buildsDrawList = false}),
          journey_(run_) {
        rt::setLogEcho(false);
        run_.engine().prefs().setInt(Timer::FT, 1);
        scenes::registerPlayScene(run_.world());
    }
    ~Session() { run_.engine().quit(); }

    void play(std::int32_t level, bool win, float seconds) {
        scenes::registerLevelStartScene(run_.world(), level);
        run_.open(scenes::kLevelStartScene);
        ASSERT_TRUE(journey_.stepUntil([] { return game::play().ticking(); }, 1.0));
        game::play().setSecondsLeft(seconds);
        game::play().setScore(win ? game::play().target() : 0);
        ASSERT_TRUE(journey_.stepUntil([] { return game::play().state() != PlaySession::kPlaying; },
                                       seconds + 1.0));
        // Past the ad's moment, three stars' entrance and all; an ad shown is closed.
        if (journey_.closeAd(4.0)) {
            ++ads_;
        }
    }

    int ads() const { return ads_; }
    int logged(const std::string& line) const { return run_.log().count(line); }

private:
    rt::HeadlessRunner run_;
    Journey journey_;
    int ads_ = 0;
};

TEST(AdPacing, ANewPlayersFirstSessionHasNoAdAndALaterOneIsPaced) {
    TempDir dir("orchard-ad-pacing");
    const std::string prefs = dir.file("prefs.json");
    {
        Session first(prefs);
        for (bool win : {true, true, true, true, false, false, true}) {
            first.play(1, win, 130.0f);
        }
        EXPECT_EQ(first.ads(), 0);
        EXPECT_EQ(first.logged("Interstitial waits for the player's second session"), 7);
    }
    {
        Session opened(prefs); // opened and left without a result: not a session to count
    }
    {
        Session later(prefs);
        later.play(1, true, 130.0f); // two minutes into the run: too soon after its start
        EXPECT_EQ(later.logged("Interstitial waits for three minutes"), 1);
        later.play(1, false, 130.0f);
        EXPECT_EQ(later.ads(), 1);
        later.play(1, false, 200.0f); // a second loss in a row, long after the ad
        EXPECT_EQ(later.logged("Interstitial skipped: a loss after a loss"), 1);
        later.play(2, true, 30.0f); // the lost play's minutes count: over three since the ad
        EXPECT_EQ(later.ads(), 2);
        later.play(2, true, 100.0f);
        EXPECT_EQ(later.logged("Interstitial waits for three minutes"), 2);
        later.play(LevelRecords::NUMBER_OF_LEVEL_DEFAULT, true, 200.0f);
        EXPECT_EQ(later.logged("Interstitial skipped: the game is complete"), 1);
        EXPECT_EQ(later.ads(), 2);
        EXPECT_EQ(later.logged("Interstitial waits for the player's"), 0);
    }
    const rt::PreferenceStore stored(prefs);
    EXPECT_EQ(stored.getInt(AdPacing::SESSION_COUNT), 2);
    EXPECT_EQ(stored.getInt(AdPacing::WIN_COUNT), 5 + 4);
}

} // namespace
