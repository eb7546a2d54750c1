// One play of a level: its state, the countdown, pause and resume, the tutorial and the result.
#include "AdsDue.h"
#include "TestWorld.h"
#include "ads/AdPlacement.h"
#include "audio/Sound.h"
#include "effects/EffectSpawner.h"
#include "navigation/ButtonActionController.h"
#include "play/PlayStart.h"
#include "play/Timer.h"
#include "progress/LevelRecords.h"
#include "runtime/Engine.h"
#include "session/Context.h"
#include "settings/Settings.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace testing_support;

namespace {

// These numbers index clips, which build copies slot for slot into Sound's aclip, so
// played(WIN_CLIP) counts the sound that Sound holds in slot 12.
constexpr std::size_t WARNING_CLIP = 11;
constexpr std::size_t WIN_CLIP = 12;
constexpr std::size_t LOSE_CLIP = 13;
constexpr std::size_t START_CLIP = 15;

// SetUp resets the shared session and registers the scenes, startPlay opens a play whose objects
// build creates, and runOut steps it to its result. The session is global while the scene is
// rebuilt at each open, so the order of setting one and opening the other decides what a test
// sees.
class PlayTest : public ::testing::Test {
protected:
    TestRunner run;
    // The clips carry no data; their addresses alone tell played which sound was asked for.
    std::array<rt::AudioClip, Sound::CLIP_COUNT> clips{};
    // Scene parts, refilled by every build of the play scene.
    Timer* timer = nullptr;
    rt::Image* bar = nullptr;
    rt::Button* pauseBtn = nullptr;
    rt::SceneObject* warning = nullptr;
    rt::SceneObject* pauseUI = nullptr;
    rt::SceneObject* loseUI = nullptr;
    rt::SceneObject* winUI = nullptr;
    rt::SceneObject* tutorialUI = nullptr;
    rt::Text* levelText = nullptr;
    rt::Text* targetText = nullptr;
    rt::Text* scoreText = nullptr;
    // Read by build, so a test must change it before it opens the scene.
    bool withSoundAndAds = true;

    void SetUp() override {
        // The whole suite may share one process; start every case from the program's start.
        game::context().parts.timer = nullptr;
        game::play().setSecondsLeft(0.0f);
        game::play().setTicking(false);
        game::play().setState(-1);
        game::play().setScore(0);
        // With no record chosen, startPlay reads level 1 from the store instead of going on with
        // an earlier case's record.
        game::play().choose(nullptr);
        game::play().setTarget(0);
        // A returning player long after their last ad: a result may bring the full-screen ad.
        testing_support::makeAdsDue();
        // The sound, ads and effects parts are global pointers. Cleared here, they cannot carry
        // over from an earlier case, which matters to the play built without sound and ads
        // objects.
        game::context().parts.sound = nullptr;
        game::context().soundOn = true;
        game::context().parts.ads = nullptr;
        game::context().parts.effects = nullptr;

        LevelRecords::defaultMap();
        // Registering only stores the builder. It runs at each opening of PlayScene, so a retry
        // gets new objects and the fixture's pointers move to them.
        run.world().registerScene("PlayScene", [this](rt::World& w) { build(w); });
        run.world().registerScene("MapsScene", [](rt::World& w) { w.create("Map"); });
    }

    // Builds by hand the parts that the scripts work on and keeps pointers to those the tests
    // inspect. The scripts' fields are filled before the first step, which is when the Timer
    // begins the play.
    void build(rt::World& w) {
        if (withSoundAndAds) {
            auto& sound = w.create("Sound");
            sound.add<rt::AudioSource>();
            auto& script = sound.add<Sound>();
            for (std::size_t i = 0; i < clips.size(); ++i) {
                script.aclip[i] = &clips[i];
            }
            w.create("Ads").add<AdPlacement>();
        }
        w.create("PlayerInfo").add<PlayStart>();
        auto& canvas = w.create("Canvas");
        canvas.add<rt::Canvas>();
        auto& hud = w.create("HUD").add<EffectSpawner>();
        // The chained assignment gives the script and the fixture the same Text, so a test reads
        // exactly what the HUD wrote.
        levelText = hud.LevelText = &w.create("LevelText", &canvas).add<rt::Text>();
        targetText = hud.TargetScoreText = &w.create("TargetText", &canvas).add<rt::Text>();
        scoreText = hud.ScoreText = &w.create("ScoreText", &canvas).add<rt::Text>();
        auto& t = w.create("Timer").add<Timer>();
        timer = &t;
        bar = &w.create("Timebar", &canvas).add<rt::Image>();
        pauseBtn = &w.create("PauseBtn", &canvas).add<rt::Button>();
        warning = &w.create("Warning");
        auto& animation = warning->add<rt::Animation>();
        animation.addClip(rt::AnimClip{.name = "Idle"});
        animation.addClip(rt::AnimClip{.name = "Warning", .length = 1.0f, .loop = true});
        pauseUI = &w.create("PauseUI");
        loseUI = &w.create("LoseUI");
        winUI = &w.create("WinUI");
        tutorialUI = &w.create("TutorialUI");
        // The panels start hidden, so a panel found active later was shown by the play itself.
        for (auto* o : {warning, pauseUI, loseUI, winUI, tutorialUI}) {
            o->setActive(false);
        }
        t.Timebar = bar;
        t.PauseBtn = pauseBtn;
        t.Warning = warning;
        t.PauseUI = pauseUI;
        t.LoseUI = loseUI;
        t.WinUI = winUI;
        t.TutorialUI = tutorialUI;
    }

    rt::PreferenceStore& prefs() { return run.engine().prefs(); }

    // Opens the play of level 1 as the map would; `seconds` shortens the countdown when set.
    void startPlay(std::int32_t score, float seconds = 0.0f, bool tutorialSeen = true) {
        // A record chosen beforehand is kept, which lets a test prepare its own. A second call in
        // the same test therefore replays the same record object unless choose(nullptr) comes
        // first.
        if (!game::play().record()) {
            game::play().choose(std::make_shared<Player>(LevelRecords::ReadPlayer(1)));
        }
        // False leaves the stored mark as it is rather than removing it; a test that has already
        // set "FT" must delete the key to get the tutorial again.
        if (tutorialSeen) {
            prefs().setInt("FT", 1);
        }
        // The score is set before the opening and survives it, so a play can begin with the points
        // that decide its result.
        game::play().setScore(score);
        run.open("PlayScene");
        // Must follow the opening, which sets the countdown from the record and would overwrite a
        // value set earlier.
        if (seconds > 0.0f) {
            game::play().setSecondsLeft(seconds);
        }
        // The first step moves the play from kNone to kPlaying. It also runs one frame of the
        // countdown, so tests compare the time left with a tolerance.
        run.step();
    }

    // Counts over all audio commands recorded so far in the test, adding 1 for each one-shot whose
    // clip is the one at this index. Other command kinds are not counted.
    int played(std::size_t clip) const {
        int n = 0;
        for (const auto& c : run.audio()) {
            n += c.kind == rt::AudioCommand::Kind::PlayOneShot && c.clip == &clips[clip];
        }
        return n;
    }

    // Steps until the countdown has run out (plus a frame).
    void runOut() {
        // Called without an argument, stepSeconds gives the length of one frame; the extra frames
        // cover rounding at the end of the countdown. A failing ASSERT here ends only this helper,
        // and the calling test goes on.
        run.stepSeconds(game::play().secondsLeft() + 2 * run.stepSeconds());
        ASSERT_FALSE(game::play().ticking());
    }
};

// The countdown is the record's time plus the extra minute plus one second: 61 + 60 + 1 = 122.
TEST_F(PlayTest, CreatingThePlayTakesTargetAndCountdownFromTheRecord) {
    game::play().choose(std::make_shared<Player>(Player{.Level = 4,
                                                        .Locked = false,
                                                        .Stars = 2,
                                                        .BestScore = 1800,
                                                        .Target = 1500,
                                                        .GameTime = 61.0f}));
    // Kept to check later that a retry uses the same object, not an equal copy read again from the
    // store.
    const auto record = game::play().record();
    prefs().setInt("FT", 1);
    run.open("PlayScene");
    EXPECT_EQ(game::play().target(), 1500);
    EXPECT_FLOAT_EQ(game::play().secondsLeft(), 122.0f);
    // Opening has already set target and countdown, but the play has not begun; the Timer
    // registers itself and starts the clock in the step below.
    EXPECT_EQ(game::play().state(), PlaySession::kNone);

    run.step();
    EXPECT_EQ(game::context().parts.timer, timer);
    EXPECT_EQ(game::play().state(), PlaySession::kPlaying);
    EXPECT_TRUE(game::play().ticking());
    EXPECT_EQ(played(START_CLIP), 1);
    EXPECT_TRUE(run.log().contains("Not playing first time "));
    EXPECT_TRUE(run.log().contains("Showing Banner"));
    EXPECT_EQ(levelText->text(), "4");
    EXPECT_EQ(targetText->text(), "1500");
    EXPECT_EQ(scoreText->text(), "0");
    run.stepSeconds(1.0);
    EXPECT_NEAR(game::play().secondsLeft(), 121.0f, 0.05f);
    // The bar shows the share of the full countdown that is left, here 121 of 122 seconds.
    EXPECT_NEAR(bar->fillAmount(), 121.0f / 122.0f, 0.001f);

    // Retrying plays the very same record again from the full countdown.
    game::play().setScore(0);
    run.open("PlayScene");
    EXPECT_EQ(game::play().record(), record);
    EXPECT_FLOAT_EQ(game::play().secondsLeft(), 122.0f);
}

// getStar takes its target from the session and needs no scene. With a target of 1500, a score of
// 3499 earns one star, 3500 two and 4500 three, so both limits belong to the higher star count.
TEST_F(PlayTest, StarsGrowWithTheMarginOverTheTarget) {
    game::play().setTarget(1500);
    struct Case {
        std::int32_t over;
        std::int32_t stars;
    };
    for (auto c :
         {Case{0, 1}, Case{1999, 1}, Case{2000, 2}, Case{2999, 2}, Case{3000, 3}, Case{50000, 3}}) {
        EXPECT_EQ(Timer::getStar(1500 + c.over), c.stars) << "target + " << c.over;
    }
}

// The score of 4000 is 2500 over the target, which is two stars. The test follows them from the
// record in memory to the stored keys, where "1" under Locked2 means that level 2 is open.
TEST_F(PlayTest, AWinRaisesTheRecordStoresItAndAsksForTheAdOnceItsStarsAreIn) {
    startPlay(1500 + 2500, 0.5f); // level 1's target is 1500
    runOut();
    EXPECT_EQ(game::play().state(), PlaySession::kWon);
    EXPECT_TRUE(winUI->activeSelf());
    EXPECT_FALSE(loseUI->activeSelf());
    EXPECT_EQ(played(WIN_CLIP), 1);
    EXPECT_EQ(game::play().record()->Stars, 2);
    EXPECT_EQ(game::play().record()->BestScore, 4000);
    EXPECT_EQ(prefs().getInt("Stars1"), 2);
    EXPECT_EQ(prefs().getInt("HightScore1"), 4000);
    EXPECT_EQ(prefs().getString("Locked2"), "1");

    // Two stars: the second pops from 1.7 s to 2.05 s, and the ad comes half a second later.
    run.stepSeconds(2.5);
    // The ad is due at 2.05 + 0.5 = 2.55 s, so the checks at 2.5 s and 2.6 s close in on that
    // moment from both sides.
    EXPECT_FALSE(run.engine().ads().interstitialShown());
    run.stepSeconds(0.1);
    EXPECT_TRUE(run.engine().ads().interstitialShown()); // it loaded during the play
    // Panels and state stay as the result left them.
    run.stepSeconds(3.0);
    EXPECT_EQ(game::play().state(), PlaySession::kWon);
    // Exactly one opening, even after three more seconds: the result asks for its ad once.
    EXPECT_EQ(run.log().count("HandleInterstitialOpened event received"), 1);
    EXPECT_FALSE(run.log().contains("Interstitial is not ready yet"));
}

// The target itself is enough to win, so 1499 against 1500 is the highest losing score. Neither
// the record nor the lock of level 2 may change.
TEST_F(PlayTest, OneBelowTheTargetLosesAndLeavesTheRecord) {
    startPlay(1499, 0.5f);
    runOut();
    EXPECT_EQ(game::play().state(), PlaySession::kLost);
    EXPECT_TRUE(loseUI->activeSelf());
    EXPECT_FALSE(winUI->activeSelf());
    EXPECT_EQ(played(LOSE_CLIP), 1);
    EXPECT_EQ(played(WIN_CLIP), 0);
    EXPECT_EQ(game::play().record()->Stars, 0);
    EXPECT_EQ(game::play().record()->BestScore, 0);
    EXPECT_EQ(prefs().getInt("Stars1"), 0);
    EXPECT_EQ(prefs().getString("Locked2"), "0");
    // A loss has no stars to wait for, so its ad is up after 1.1 s, much sooner than after the
    // two-star win.
    run.stepSeconds(1.1);
    EXPECT_TRUE(run.engine().ads().interstitialShown());
}

// The better result is put into the record in memory only. Finding 3 and 5000 in the store
// afterwards proves that the win wrote the record out, although its own one star and 1500 points
// raised nothing.
TEST_F(PlayTest, AWorseWinKeepsTheBestAndWritesItAgain) {
    game::play().choose(std::make_shared<Player>(LevelRecords::ReadPlayer(1)));
    game::play().record()->Stars = 3;
    game::play().record()->BestScore = 5000;
    startPlay(1500, 0.5f);
    runOut();
    EXPECT_EQ(game::play().state(), PlaySession::kWon);
    EXPECT_EQ(game::play().record()->Stars, 3);
    EXPECT_EQ(game::play().record()->BestScore, 5000);
    EXPECT_EQ(prefs().getInt("Stars1"), 3);
    EXPECT_EQ(prefs().getInt("HightScore1"), 5000);
}

// Under the tutorial the state is already kPlaying, yet the clock stands and no banner is asked
// for. HideTutorial starts both and stores "FT", which is why the second opening goes straight to
// counting.
TEST_F(PlayTest, FirstPlayWaitsOnTheTutorialThenLaterPlaysCountAtOnce) {
    startPlay(0, 0.0f, /*tutorialSeen=*/false);
    EXPECT_TRUE(tutorialUI->activeSelf());
    EXPECT_TRUE(run.log().contains("Playing first time show tutorial screen"));
    EXPECT_EQ(game::play().state(), PlaySession::kPlaying);
    const float start = game::play().secondsLeft();
    run.stepSeconds(2.0);
    EXPECT_FLOAT_EQ(game::play().secondsLeft(), start);
    EXPECT_FALSE(run.log().contains("Showing Banner"));
    EXPECT_FALSE(prefs().hasKey("FT"));

    timer->HideTutorial();
    EXPECT_FALSE(tutorialUI->activeSelf());
    EXPECT_EQ(prefs().getInt("FT"), 1);
    EXPECT_EQ(run.log().count("Showing Banner"), 1);
    run.stepSeconds(1.0);
    EXPECT_LT(game::play().secondsLeft(), start - 0.9f);

    run.open("PlayScene");
    run.step();
    EXPECT_FALSE(tutorialUI->activeSelf());
    EXPECT_TRUE(game::play().ticking());
    EXPECT_TRUE(run.log().contains("Not playing first time "));
    EXPECT_EQ(run.log().count("Showing Banner"), 2);
}

TEST_F(PlayTest, BackKeyAndBackgroundFromEveryStateLeaveTheExpectedStateAndPanel) {
    enum class From { Tutorial, Playing, Paused, Won, Lost };
    enum class Event { BackKey, Background };
    // Unscoped, so a bare Tutorial in the table is the panel expected at the end, while
    // From::Tutorial is the situation the case starts in.
    enum Shown { None, Tutorial, Pause, Win, Lose };
    struct Case {
        From from;
        Event event;
        std::int32_t state; // STATE_NONE: the play was left for the map
        Shown shown;
        bool counting;
    };
    const Case cases[] = {
        // The back key closes the tutorial as its control does; going away leaves it up.
        {From::Tutorial, Event::BackKey, PlaySession::kPlaying, None, true},
        {From::Tutorial, Event::Background, PlaySession::kPlaying, Tutorial, false},
        {From::Playing, Event::BackKey, PlaySession::kPaused, Pause, false},
        {From::Playing, Event::Background, PlaySession::kPaused, Pause, false},
        {From::Paused, Event::BackKey, PlaySession::kPlaying, None, true},
        {From::Paused, Event::Background, PlaySession::kPaused, Pause, false},
        {From::Won, Event::BackKey, PlaySession::kNone, None, false},
        {From::Won, Event::Background, PlaySession::kWon, Win, false},
        {From::Lost, Event::BackKey, PlaySession::kNone, None, false},
        {From::Lost, Event::Background, PlaySession::kLost, Lose, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << static_cast<int>(c.from) << " event "
                                          << static_cast<int>(c.event));
        game::play().choose(nullptr);
        // Earlier cases have stored "FT", and startPlay does not remove it; without this a
        // tutorial case would begin with the clock running.
        prefs().deleteKey("FT");
        const bool result = c.from == From::Won || c.from == From::Lost;
        // Half a second brings a result quickly, won with 1500 points and lost with 0. Thirty
        // seconds keeps the other cases far from both the end and the ten-second warning.
        startPlay(c.from == From::Won ? 1500 : 0, result ? 0.5f : 30.0f,
                  /*tutorialSeen=*/c.from != From::Tutorial);
        if (c.from == From::Paused) {
            timer->Pause();
        } else if (result) {
            runOut();
        }
        if (c.event == Event::BackKey) {
            run.backKey();
            run.step();
        } else {
            run.engine().goToBackground();
            run.step();
        }
        if (c.state == PlaySession::kNone) {
            EXPECT_EQ(run.world().sceneName(), "MapsScene");
            EXPECT_EQ(game::context().parts.timer, nullptr);
            // The play scene has been left, so the fixture's panel and button pointers no longer
            // belong to the open scene and must not be read below.
            continue;
        }
        EXPECT_EQ(game::play().state(), c.state);
        EXPECT_EQ(tutorialUI->activeSelf(), c.shown == Tutorial);
        EXPECT_EQ(pauseUI->activeSelf(), c.shown == Pause);
        EXPECT_EQ(winUI->activeSelf(), c.shown == Win);
        EXPECT_EQ(loseUI->activeSelf(), c.shown == Lose);
        EXPECT_EQ(pauseBtn->interactable(), c.shown != Pause);
        // Short of the full-screen ad that follows a result, which would take the next back key.
        const float before = game::play().secondsLeft();
        run.stepSeconds(0.3);
        // Compares two truths: 0.3 s of steps must take more than 0.25 s off the clock exactly
        // when the case expects it to count. The gap leaves room for frame rounding.
        EXPECT_EQ(game::play().secondsLeft() < before - 0.25f, c.counting);
        EXPECT_EQ(game::play().ticking(), c.counting);
    }
}

// Tries both ways into the pause, the Timer's own method and the button's action. Either one
// taking effect would put the pause panel over the tutorial.
TEST_F(PlayTest, TheHudPauseIsRefusedUnderTheTutorial) {
    startPlay(0, 30.0f, /*tutorialSeen=*/false);
    timer->Pause();
    ButtonActionController::pause();
    EXPECT_EQ(game::play().state(), PlaySession::kPlaying);
    EXPECT_FALSE(pauseUI->activeSelf());
    EXPECT_TRUE(tutorialUI->activeSelf());
    EXPECT_FALSE(game::play().ticking());
}

TEST_F(PlayTest, PausedCountdownStandsStillAndResumesWhereItWas) {
    startPlay(0, 30.0f);
    run.stepSeconds(1.0);
    timer->Pause();
    const float paused = game::play().secondsLeft();
    // About 29 s are left, so a clock still running behind the pause would reach zero here and
    // bring up a result panel.
    run.stepSeconds(40.0); // longer than the time left
    EXPECT_FLOAT_EQ(game::play().secondsLeft(), paused);
    EXPECT_EQ(game::play().state(), PlaySession::kPaused);
    EXPECT_FALSE(winUI->activeSelf());
    EXPECT_FALSE(loseUI->activeSelf());

    timer->Resume();
    run.stepSeconds(1.0);
    EXPECT_NEAR(game::play().secondsLeft(), paused - 1.0f, 0.05f);
}

// Leaving before the ad is due must also drop the pending request, after a loss and after a win
// alike.
TEST_F(PlayTest, BackKeyAfterAResultGoesToTheMapWithoutTheAd) {
    for (std::int32_t score : {0, 1500}) {
        SCOPED_TRACE(score);
        // Both rounds share one runner, so the log is emptied to keep the first round's lines out
        // of the second round's checks.
        run.log().clear();
        game::play().choose(nullptr);
        startPlay(score, 0.5f);
        runOut();
        EXPECT_EQ(game::play().state(), score == 0 ? PlaySession::kLost : PlaySession::kWon);
        run.backKey();
        run.step();
        EXPECT_EQ(run.world().sceneName(), "MapsScene");
        EXPECT_EQ(game::context().parts.timer, nullptr);
        // Longer than the waits seen in the result tests, 1.1 s after a loss and 2.6 s after a
        // two-star win, so a request that outlived the scene would show by now.
        run.stepSeconds(3.5);
        EXPECT_FALSE(run.engine().ads().interstitialShown());
        EXPECT_FALSE(run.log().contains("Interstitial is not ready yet"));
    }
}

TEST_F(PlayTest, WarningComesOnceOnTheFirstFrameAtTenSeconds) {
    startPlay(0, 10.5f);
    auto* animation = warning->get<rt::Animation>();
    // Each pass checks a frame that still has more than ten seconds. The loop ends on the first
    // frame at or below ten, and the warning must already be up then, not one frame later.
    while (game::play().secondsLeft() > 10.0f) {
        EXPECT_FALSE(warning->activeSelf());
        run.step();
    }
    EXPECT_TRUE(warning->activeSelf());
    EXPECT_TRUE(animation->isPlaying("Warning"));
    EXPECT_EQ(played(WARNING_CLIP), 1);

    runOut();
    // The time stays below ten for many more frames, so a count still at 1 shows that the sound
    // does not repeat.
    EXPECT_EQ(played(WARNING_CLIP), 1);
    // Put away with the result.
    EXPECT_FALSE(warning->activeSelf());
    EXPECT_FALSE(animation->enabled());
}

// Ten seconds left is already the warning's moment: a frame that lands on 10.0 exactly sounds it.
TEST_F(PlayTest, WarningComesAtExactlyTenSeconds) {
    // startPlay runs a frame of ordinary length, so the exact time can be set only after it.
    startPlay(0, 30.0f);
    game::play().setSecondsLeft(
        10.25f); // then two frames of 1/8 s: exactly 10.0, no rounding on the way
    // Goes to 10.125, still above the limit; the next step lands on 10.0.
    run.stepWith(0.125);
    EXPECT_FALSE(warning->activeSelf());
    run.stepWith(0.125);
    ASSERT_EQ(game::play().secondsLeft(), 10.0f);
    EXPECT_TRUE(warning->activeSelf());
    EXPECT_EQ(played(WARNING_CLIP), 1);
}

// With no Sound or AdPlacement in the scene and their session parts cleared, the result must still
// be reached and stored. A score equal to the target earns the one star.
TEST_F(PlayTest, APlayWithoutSoundOrAdsObjectsStillEnds) {
    withSoundAndAds = false;
    startPlay(1500, 0.5f);
    runOut();
    run.stepSeconds(3.5);
    EXPECT_EQ(game::play().state(), PlaySession::kWon);
    EXPECT_EQ(prefs().getInt("Stars1"), 1);
    EXPECT_FALSE(run.log().contains("Interstitial is not ready yet"));
}

} // namespace

// The three clocks on level 1 (its record: 60 s and the extra minute): the normal countdown,
// ten times over, and none at all.
TEST_F(PlayTest, TheClockSettingSetsTheCountdownOfTheNextPlay) {
    struct Case {
        settings::Clock clock;
        float secondsAtStart;
        float secondsAfterTen;
    };
    // 60 + 60 = 120 s for level 1. With the added second the normal clock starts at 121, the
    // relaxed one at 120 * 10 + 1 = 1201, and the clock turned off stays at 121.
    const float allowance = LevelRecords::ReadPlayer(1).GameTime + PlaySession::kExtraTime;
    const Case cases[] = {
        {settings::Clock::Normal, allowance + 1.0f, allowance - 9.0f},
        {settings::Clock::Relaxed, allowance * 10.0f + 1.0f, allowance * 10.0f - 9.0f},
        {settings::Clock::Off, allowance + 1.0f, allowance + 1.0f},
    };
    for (const Case& c : cases) {
        // Set before the play opens, because the countdown is worked out from the setting at that
        // point.
        settings::setClock(c.clock);
        game::play().choose(nullptr);
        // A score of 0 also keeps the play without a clock from ending, since such a play is won
        // as soon as three stars' worth is reached.
        startPlay(0);
        const char* name = settings::clockName(c.clock);
        // Within a frame: the first has run.
        EXPECT_NEAR(game::play().secondsLeft(), c.secondsAtStart, 0.1f) << name;
        run.stepSeconds(10.0);
        EXPECT_NEAR(game::play().secondsLeft(), c.secondsAfterTen, 0.1f) << name;
        EXPECT_EQ(game::play().state(), PlaySession::kPlaying) << name;
    }
}

TEST_F(PlayTest, AWinAtEaseUnlocksTheNextLevelAndLeavesTheTimedBestAlone) {
    // Stored before startPlay, which reads the record. The coming win, two stars and 4000 points,
    // beats both values, so finding them unchanged shows that ease wins are kept apart under
    // EaseStars1.
    prefs().setInt("Stars1", 1);
    prefs().setInt("HightScore1", 1700);
    settings::setClock(settings::Clock::Relaxed);
    startPlay(1500 + 2500);
    // No short time was given, so this steps through the whole relaxed countdown of about 1200
    // seconds.
    runOut();
    EXPECT_EQ(game::play().state(), PlaySession::kWon);
    EXPECT_EQ(prefs().getInt("EaseStars1"), 2);
    EXPECT_EQ(prefs().getInt("Stars1"), 1);
    EXPECT_EQ(prefs().getInt("HightScore1"), 1700);
    EXPECT_EQ(prefs().getString("Locked2"), "1");
    // A weaker win at ease later keeps the better.
    game::play().choose(std::make_shared<Player>(LevelRecords::ReadPlayer(1)));
    // 1600 is 100 over the target and earns one star, less than the two already stored.
    startPlay(1600);
    runOut();
    EXPECT_EQ(prefs().getInt("EaseStars1"), 2);
}

// With the clock off no countdown ends the play, so the score must. From the target of 1500, 4500
// is three stars' worth and wins by itself, while 4499 plays on with nothing stored.
TEST_F(PlayTest, AnUntimedPlayEndsAtThreeStarsWorthOrWhenThePlayerFinishesIt) {
    settings::setClock(settings::Clock::Off);
    struct Case {
        std::int32_t score;
        bool finished; // by the pause panel's "finish"; else left to play on
        std::int32_t state;
        std::int32_t easeStars;
    };
    const Case cases[] = {
        {1500 + 3000, false, PlaySession::kWon, 3},
        {1500 + 2999, false, PlaySession::kPlaying, 0},
        {1600, true, PlaySession::kWon, 1},
        {1400, true, PlaySession::kLost, 0},
    };
    for (const Case& c : cases) {
        // Removes the stars of the case before, so that a 0 or 1 found afterwards comes from this
        // case and not from an earlier three-star win.
        prefs().deleteKey("EaseStars1");
        game::play().choose(nullptr);
        startPlay(c.score);
        run.step(2);
        if (c.finished) {
            // Finish works only from the pause, so the pause comes first. The score then decides
            // as at the end of a countdown: 1600 wins with one star and 1400 loses.
            timer->Pause();
            timer->Finish();
            run.step();
        }
        const std::string label = std::to_string(c.score);
        EXPECT_EQ(game::play().state(), c.state) << label;
        EXPECT_EQ(prefs().getInt("EaseStars1"), c.easeStars) << label;
        // Plays without a clock leave the timed stars untouched, even when they are won.
        EXPECT_EQ(prefs().getInt("Stars1"), 0) << label;
    }
    // "finish" does nothing in a play that is not paused.
    game::play().choose(nullptr);
    // 1600 would be a win if Finish took effect, so a state still at kPlaying shows that the call
    // was ignored.
    startPlay(1600);
    timer->Finish();
    EXPECT_EQ(game::play().state(), PlaySession::kPlaying);
}
