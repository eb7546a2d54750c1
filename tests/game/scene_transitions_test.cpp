// Scene changes and the play's pause: the timed actions and their input lock, retry and the next
// level, the at-once transitions, the pause control's guard, and the start-up scene's fade and
// wait.
#include "MenuWorld.h"
#include "TestWorld.h"
#include "buttons/ButtonController.h"
#include "navigation/ButtonActionController.h"
#include "navigation/Fading.h"
#include "navigation/StartupWait.h"
#include "play/PlayStart.h"
#include "play/Timer.h"
#include "progress/LevelRecords.h"
#include "runtime/Engine.h"
#include "session/Context.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace testing_support;

namespace {

// Taps menu buttons or calls the navigation code directly, then steps frames and checks which
// scene opens, when, and what became of the play session and the input lock. A timed button sets
// buttonBusy at the tap, acts half a second later and then frees the lock, whether or not a scene
// opened. The later tests build worlds around a Timer, a Fading or a StartupWait and measure them
// on the engine's clock. Session state is reached through game::context() and game::play(), so
// each test builds its world first and sets the session up afterwards. Time tolerances are
// multiples of this frame length, as changes are seen only between steps.
constexpr double kFrame = 1.0 / 60.0;

// Returned as a shared pointer so that tests can compare identity: equal pointers mean the session
// holds this very record, not a copy with the same values.
std::shared_ptr<Player> record(std::int32_t level, std::int32_t stars = 0, std::int32_t best = 0) {
    return std::make_shared<Player>(
        Player{.Level = level, .Stars = stars, .BestScore = best, .Target = 1500});
}

} // namespace

TEST(SceneTransitions, TimedButtonsActHalfASecondLaterHoldingTheLockMeanwhile) {
    struct Case {
        const char* button;
        const char* scene;
    };
    for (const Case c :
         {Case{"play", "MapsScene"}, Case{"back", "HomeScene"}, Case{"menu", "MapsScene"},
          Case{"retry", "PlayScene"}, Case{"next", "PlayScene"}}) {
        MenuWorld m;
        LevelRecords::defaultMap();
        game::play().choose(record(1));
        m.tap(c.button);
        EXPECT_TRUE(game::context().buttonBusy) << c.button;
        bool heldUntilThen = true;
        const double after = m.secondsUntil([&] {
            // Folded over every poll: while the scene is still "Buttons" the lock must be held,
            // and one lapse leaves the flag false for good. Once the scene has changed, the lock
            // may be free.
            heldUntilThen = heldUntilThen && (m.scene() != "Buttons" || game::context().buttonBusy);
            return m.scene() == c.scene;
        });
        EXPECT_NEAR(after, 0.5, 1.5 * kFrame) << c.button;
        EXPECT_TRUE(heldUntilThen) << c.button;
        EXPECT_FALSE(game::context().buttonBusy) << c.button;
    }
}

TEST(SceneTransitions, ASecondTapWithinHalfASecondIsIgnored) {
    MenuWorld m;
    m.tap("retry");
    m.run.stepSeconds(0.2);
    m.tap("menu");
    // 0.2 s of the half second have passed, so 0.3 s remain. The tolerance of four frames, about
    // 0.07 s, still tells this from a wait restarted by the second tap, which would take 0.5 s.
    EXPECT_NEAR(m.secondsUntil([&] { return m.scene() == "PlayScene"; }), 0.3, 4 * kFrame);
    // Long enough for a menu action that was merely delayed to show itself by opening MapsScene.
    m.run.stepSeconds(1.0);
    EXPECT_EQ(m.scene(), "PlayScene");
    EXPECT_FALSE(game::context().buttonBusy);
}

TEST(SceneTransitions, RetryPlaysTheSameRecordAgainFromZero) {
    MenuWorld m;
    const auto played = record(4, 2, 5200);
    game::play().choose(played);
    game::play().setScore(5200);
    m.tap("retry");
    m.secondsUntil([&] { return m.scene() == "PlayScene"; });
    // Compares pointers: retry must keep the same record object and reset only the running score.
    EXPECT_EQ(game::play().record(), played);
    EXPECT_EQ(game::play().record()->Stars, 2);
    EXPECT_EQ(game::play().record()->BestScore, 5200);
    EXPECT_EQ(game::play().score(), 0);
}

TEST(SceneTransitions, NextReadsTheFollowingRecordOrStaysAtTheLastLevel) {
    struct Case {
        std::int32_t level;
        const char* nextLock; // the stored lock string of the level after
        bool opens;
    };
    // Level 5 goes on to level 6 whether the stored lock is "1" or "0", so the lock does not bar
    // the button. Level 90 is the last and stays put.
    for (const Case c : {Case{5, "1", true}, Case{5, "0", true}, Case{90, "1", false}}) {
        MenuWorld m;
        LevelRecords::defaultMap();
        auto& prefs = m.run.engine().prefs();
        // Written after defaultMap so that the case's own string is the one read. For level 90
        // this creates an entry for level 91, which shows that a stored lock alone does not make a
        // further level.
        prefs.setString(LevelRecords::KeyOf(LevelRecords::LOCKED_, c.level + 1), c.nextLock);
        const auto current = record(c.level, 1, 1800);
        game::play().choose(current);
        game::play().setScore(1800);
        const std::string label = "level " + std::to_string(c.level) + " lock " + c.nextLock;

        m.tap("next");
        m.run.stepSeconds(0.6);
        EXPECT_FALSE(game::context().buttonBusy) << label;
        if (c.opens) {
            EXPECT_EQ(m.scene(), "PlayScene") << label;
            ASSERT_NE(game::play().record(), current) << label;
            EXPECT_EQ(game::play().record()->Level, c.level + 1) << label;
            EXPECT_EQ(game::play().record()->Target, LevelRecords::DefaultTarget(c.level + 1));
            // A stored "0" is read into the record as Locked being true.
            EXPECT_EQ(game::play().record()->Locked, std::string(c.nextLock) == "0") << label;
            EXPECT_EQ(game::play().score(), 0) << label;
        } else {
            EXPECT_EQ(m.scene(), "Buttons") << label;
            EXPECT_EQ(game::play().record(), current) << label;
            EXPECT_EQ(game::play().score(), 1800) << label;
            m.tap("sound");
            EXPECT_EQ(prefs.getInt("soundstate"), 1) << label << ": touches work again";
        }
    }
}

TEST(SceneTransitions, ATileAndTheMapsBackKeyChangeSceneAtOnce) {
    MenuWorld m;
    const auto tile = record(7);
    game::play().setScore(300);
    // The record and the zeroed score are in place when the call returns; the scene change itself
    // is checked after the next step.
    ButtonActionController::playRecord(tile);
    EXPECT_EQ(game::play().record(), tile);
    EXPECT_EQ(game::play().score(), 0);
    EXPECT_FALSE(game::context().buttonBusy);
    m.run.step();
    EXPECT_EQ(m.scene(), "PlayScene");

    ButtonActionController::backToTitleAtOnce();
    m.run.step();
    EXPECT_EQ(m.scene(), "HomeScene");
}

TEST(SceneTransitions, AMapThatDoesNotExistYetLeavesTheGameWhereItIs) {
    MenuWorld m({}, /*registerMaps=*/false);
    m.tap("play");
    m.run.stepSeconds(0.6);
    EXPECT_EQ(m.scene(), "Buttons");
    EXPECT_TRUE(m.run.log().contains("Scene 'MapsScene' is not registered"));
    // The lock must be freed even though no scene opened, or later taps would be ignored.
    EXPECT_FALSE(game::context().buttonBusy);
}

namespace {

// Points into the world most recently built with addTimer, so it may be used only while that world
// lives.
rt::SceneObject* pausePanel = nullptr;

void addTimer(rt::World& w) {
    // A long countdown that is already counting when the timer starts.
    rt::engine().prefs().setInt("FT", 1);
    game::play().setSecondsLeft(100.0f);
    auto& timer = w.create("Timer").add<Timer>();
    pausePanel = timer.PauseUI = &w.create("PausePanel");
    // Hidden at first, so that an active panel later can only come from a pause that took effect.
    pausePanel->setActive(false);
}

} // namespace

TEST(SceneTransitions, OnlyARunningPlayPauses) {
    struct Case {
        std::int32_t state;
        bool tick;
    };
    for (const Case c : {Case{PlaySession::kPlaying, true}, Case{PlaySession::kPaused, false},
                         Case{PlaySession::kLost, false}, Case{PlaySession::kWon, false}}) {
        MenuWorld m(addTimer);
        // Set after the world is built, so the case's state replaces whatever the timer's set-up
        // left.
        game::play().setState(c.state);
        game::play().setTicking(c.tick);
        ButtonActionController::pause();
        const bool pauses = c.state == PlaySession::kPlaying;
        EXPECT_EQ(game::play().state(), pauses ? PlaySession::kPaused : c.state) << c.state;
        // Holds in every case: the running play starts out ticking and pause must stop it, while
        // the others were not ticking to begin with.
        EXPECT_FALSE(game::play().ticking()) << c.state;
        EXPECT_EQ(pausePanel->activeSelf(), pauses) << c.state;
    }
    // No play at all: nothing to pause, nothing to reach.
    MenuWorld none;
    ButtonActionController::pause();
    EXPECT_EQ(game::play().state(), PlaySession::kNone);
}

TEST(SceneTransitions, ResumeContinuesThePlayHalfASecondLater) {
    MenuWorld m(addTimer);
    ButtonActionController::pause();
    // No state is set in this test, so the pause takes only if the set-up left the play running;
    // without this check the wait below would prove nothing.
    ASSERT_EQ(game::play().state(), PlaySession::kPaused);
    m.tap("resume");
    EXPECT_NEAR(m.secondsUntil([] { return game::play().state() == PlaySession::kPlaying; }), 0.5,
                1.5 * kFrame);
    EXPECT_TRUE(game::play().ticking());
    EXPECT_FALSE(pausePanel->activeSelf());
}

namespace {

// The "Fade" scene's builder captures this stage's address, so a stage must not be copied or moved
// once built.
struct FadeStage {
    TestRunner run;
    rt::Sprite picture{.name = "fade"};
    Fading* fading = nullptr;

    explicit FadeStage(float speed) {
        run.world().registerScene("Fade", [this, speed](rt::World& w) {
            auto& screen = w.create("Screen");
            // The fader has to outlive the opening of "Next", since the test goes on reading its
            // alpha there.
            w.keepOnLoad(&screen);
            fading = &screen.add<Fading>();
            fading->fadeOutTexture = &picture;
            fading->fadeSpeed = speed;
        });
        run.world().registerScene("Next", [](rt::World& w) { w.create("Marker"); });
        run.open("Fade");
    }
    float alpha() { return run.engine().overlay().items().at(0).color.a; }
};

} // namespace

TEST(Fading, CoversTheScreenAndMovesByItsSpeedWithinZeroAndOne) {
    FadeStage s(0.5f);
    s.run.step();
    const auto& item = s.run.engine().overlay().items().at(0);
    EXPECT_EQ(item.rect, (rt::Rect{0.0f, 0.0f, 720.0f, 1280.0f}));
    EXPECT_EQ(item.depth, -1000);
    EXPECT_EQ(item.texture, &s.picture);
    // One frame at 0.5 per second takes 0.5 / 60, about 0.0083, off a full cover, leaving about
    // 0.9917.
    EXPECT_NEAR(s.alpha(), 1.0f - 0.5f * kFrame, 1e-5);
    s.run.stepSeconds(1.0);
    EXPECT_NEAR(s.alpha(), 0.5f, 0.02f);
    // Ten seconds at this speed would take off 5.0, far more than is left, so an exact zero shows
    // the clamp.
    s.run.stepSeconds(10.0);
    EXPECT_EQ(s.alpha(), 0.0f);

    // The argument 1 turns the fade towards covering, and the call returns the fade speed.
    EXPECT_EQ(s.fading->BeginFade(1), 0.5f);
    s.run.stepSeconds(1.0);
    EXPECT_NEAR(s.alpha(), 0.5f, 0.02f);
    s.run.stepSeconds(10.0);
    EXPECT_EQ(s.alpha(), 1.0f);

    // A scene load turns it back to uncovering.
    s.run.world().openScene("Next");
    // Alpha was exactly 1 before the load, so 0.5 a second later means it is falling; a fade still
    // covering would have stayed at 1.
    s.run.stepSeconds(1.0);
    EXPECT_NEAR(s.alpha(), 0.5f, 0.02f);
}

namespace {

void addStartup(rt::World& w, float fadeSpeed, bool withScreen) {
    if (withScreen) {
        w.create("Screen").add<Fading>().fadeSpeed = fadeSpeed;
    }
    w.create("loadingwait").add<StartupWait>();
}

} // namespace

TEST(Loadingwait, OpensTheTitleAfterItsWaitAndTheFade) {
    struct Case {
        float fadeSpeed;
        bool withScreen;
        double seconds;
    };
    // The expected times are 3.6 s plus the fade speed's own number, which is what BeginFade
    // returns: 3.6 + 0.5 = 4.1 and 3.6 + 2.0 = 5.6. With no Screen nothing is added.
    for (const Case c : {Case{0.5f, true, 4.1}, Case{2.0f, true, 5.6}, Case{0.5f, false, 3.6}}) {
        TestRunner run;
        run.world().registerScene("Start",
                                  [c](rt::World& w) { addStartup(w, c.fadeSpeed, c.withScreen); });
        run.world().registerScene("HomeScene", [](rt::World& w) { w.create("Marker"); });
        run.open("Start");
        const double start = run.engine().time().time();
        // The limit of 20 s on the clock ends the loop if the title never opens, and the time
        // check below then fails instead of the test hanging.
        while (run.world().sceneName() != "HomeScene" && run.engine().time().time() < 20.0) {
            run.step();
        }
        EXPECT_NEAR(run.engine().time().time() - start, c.seconds, 2.5 * kFrame) << c.fadeSpeed;
        // A missing Screen is logged but does not stop the title from opening.
        EXPECT_EQ(run.log().contains("No fading Screen"), !c.withScreen);
    }
}
