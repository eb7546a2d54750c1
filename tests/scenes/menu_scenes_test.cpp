// The menu scenes as the game builds them, headless: the start-up scene's wait, fade and
// survivors, the title screen's buttons, and the play scene's pause control and panel buttons.
#include "TestWorld.h"
#include "ads/AdPlacement.h"
#include "audio/Music.h"
#include "audio/Sound.h"
#include "audio/SoundSwitches.h"
#include "buttons/ButtonController.h"
#include "buttons/UIController.h"
#include "play/PlayStart.h"
#include "play/Timer.h"
#include "runtime/Engine.h"
#include "scenes/AssetNames.h"
#include "scenes/HomeScene.h"
#include "scenes/PlayScene.h"
#include "scenes/StartupScene.h"
#include "session/Context.h"

#include <gtest/gtest.h>
#include <string>

using namespace testing_support;

namespace {

// Engine time is read only between steps, so a scene change shows up to a step late; the timing
// checks allow 1.5 or 2.5 of these as slack.
constexpr double kFrame = 1.0 / 60.0;

// A point given in design pixels from the top-left, as the runner's screen point (bottom-left).
rt::Vec2 screenAt(float x, float y) {
    // Flips y on the 1280-pixel design height: the pause control, 64 below the top, becomes y
    // 1216.
    return {x, 1280.0f - y};
}

struct Game {
    TestRunner run;

    Game() {
        scenes::registerStartupScene(run.world());
        scenes::registerHomeScene(run.world());
        scenes::registerPlayScene(run.world());
        // One object is enough for the map here, since the tests look only at the name of the
        // scene that opened.
        run.world().registerScene("MapsScene", [](rt::World& w) { w.create("Map"); });
    }
    const std::string& scene() { return run.world().sceneName(); }
    // Steps the engine until the named scene is current and gives the engine seconds that took: 0
    // if it is already open, -1 if the limit passes first. Callers asking for more than 0
    // therefore reject both cases.
    double secondsUntil(const std::string& name, double limit = 10.0) {
        const double start = run.engine().time().time();
        while (scene() != name && run.engine().time().time() - start < limit) {
            run.step();
        }
        return scene() == name ? run.engine().time().time() - start : -1.0;
    }
    // Press and release each get a step of their own, so a time measured after a tap starts once
    // the release frame has run.
    void tap(rt::Vec2 screen) {
        run.press(screen);
        run.step();
        run.release();
        run.step();
    }
    // For the title's controls, drawn by SpriteRenderer; the play panels' switches are Images and
    // need imageOf. Neither checks for null, so the object must exist with a sprite set.
    const std::string& spriteOf(const char* object) {
        return run.world().find(object)->get<rt::SpriteRenderer>()->sprite()->name;
    }
    const std::string& imageOf(const char* object) {
        return run.world().find(object)->get<rt::Image>()->sprite()->name;
    }
    // An ASSERT in a helper returns from the helper alone, so the calling test would still go on.
    // The last step gives the title a frame before anything is read or tapped.
    void toTitle() {
        run.open(scenes::kStartupScene);
        ASSERT_GT(secondsUntil(scenes::kHomeScene), 0.0);
        run.step();
    }
    // A level through the development shortcut, counting at once.
    void toPlay(std::int32_t level = 1) {
        // Must be stored before the scene opens: with it set the tutorial does not hold the level,
        // and three steps later the state is kPlaying.
        run.engine().prefs().setInt("FT", 1);
        scenes::registerLevelStartScene(run.world(), level);
        run.open(scenes::kLevelStartScene);
        run.step(3);
        ASSERT_EQ(scene(), scenes::kPlayScene);
        ASSERT_EQ(game::play().state(), PlaySession::kPlaying);
    }
    // Looked up afresh on each call, as a retry builds the play scene again; valid only while that
    // scene is open.
    rt::SceneObject* pausePanel() { return game::context().parts.timer->PauseUI; }
};

// The HUD's pause control and the pause panel's buttons, in design pixels.
const rt::Vec2 kPauseControl = screenAt(662.0f, 64.0f);
const rt::Vec2 kPanelSound = screenAt(270.0f, 760.0f);
const rt::Vec2 kPanelMusic = screenAt(450.0f, 760.0f);
const rt::Vec2 kPanelResume = screenAt(510.0f, 552.0f);
const rt::Vec2 kPanelMenu = screenAt(210.0f, 552.0f);
const rt::Vec2 kLoseRetry = screenAt(450.0f, 800.0f);
// Tapped only after the last level's win, to show that nothing there answers.
const rt::Vec2 kWinNext = screenAt(510.0f, 877.0f);

} // namespace

TEST(StartupScene, OpensTheTitleCoveredAfterItsWaitAndFadeAndLeavesTheSurvivors) {
    Game g;
    g.run.open(scenes::kStartupScene);
    float lastAlpha = 0.0f;
    const double start = g.run.engine().time().time();
    while (g.scene() == scenes::kStartupScene && g.run.engine().time().time() - start < 10.0) {
        g.run.step();
        // Checked again because the step may have just opened the title; lastAlpha then keeps the
        // value of the splash's final frame.
        if (g.scene() == scenes::kStartupScene) {
            lastAlpha = g.run.engine().overlay().items().at(0).color.a;
        }
    }
    EXPECT_EQ(g.scene(), scenes::kHomeScene);
    // The fade constant is added to the 3.6 s wait as seconds; the slack is 2.5 / 60, about 0.04
    // s.
    EXPECT_NEAR(g.run.engine().time().time() - start, 3.6 + scenes::kStartupFadeSpeed,
                2.5 * kFrame);
    EXPECT_GT(lastAlpha, 0.95f) << "the splash is covered when the title opens";

    ASSERT_NE(game::context().parts.buttons, nullptr);
    // The order matters, as other tests pick sprites by index: on the title sound is 0 on, 1 off
    // and music 2 on, 3 off; on the pause panel sound is 4 and 5, music 6 and 7.
    for (std::size_t i = 0; i < assets::kSwitches.size(); ++i) {
        EXPECT_EQ(game::context().parts.buttons->ButtonSprite[i]->name, assets::kSwitches[i]);
    }
    EXPECT_NE(game::context().parts.sound, nullptr);
    EXPECT_NE(game::context().parts.music, nullptr);
    EXPECT_NE(game::context().parts.ads, nullptr);
    EXPECT_EQ(g.run.engine().prefs().getInt("NumberOfLevel"), 90);
}

// The stored values run backwards from what one might expect: 0 is on, 1 is off.
struct StoredSwitches {
    const char* what;
    int stored; // both switches
    bool musicHeard;
    bool effectsOn;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the struct.
void PrintTo(const StoredSwitches& s, std::ostream* out) {
    *out << s.what;
}

class StartupSwitches : public ::testing::TestWithParam<StoredSwitches> {};

// The music source starts its tune as it is created, seconds before the title applies the
// switches: switched off, it must start muted, and no command may unmute it under the splash.
TEST_P(StartupSwitches, HoldFromTheSplashsFirstFrame) {
    const StoredSwitches& c = GetParam();
    Game g;
    // Both switches are written before the scene opens, because the tune starts as its source is
    // created.
    g.run.engine().prefs().setInt(sound_switches::SOUNDSTATE, c.stored);
    g.run.engine().prefs().setInt(sound_switches::MUSICSTATE, c.stored);
    g.run.open(scenes::kStartupScene);
    g.run.step();
    ASSERT_NE(game::context().parts.music, nullptr);
    EXPECT_EQ(game::context().soundOn, c.effectsOn);
    ASSERT_GT(g.secondsUntil(scenes::kHomeScene), 0.0);

    // The music object survives the scene change, so this one id picks out its commands from the
    // splash through to the title.
    const int tune = game::context().parts.music->audiosource->id();
    int plays = 0;
    bool heard = false;
    for (const rt::AudioCommand& command : g.run.audio()) {
        if (command.source != tune) {
            continue;
        }
        plays += command.kind == rt::AudioCommand::Kind::Play ? 1 : 0;
        // A single unmuted command is enough to set this, so "off" passes only if every command of
        // the tune was muted.
        heard = heard || !command.mute;
    }
    EXPECT_EQ(plays, 1) << "the tune starts once, under the splash";
    EXPECT_EQ(heard, c.musicHeard);
}

INSTANTIATE_TEST_SUITE_P(StartupScene, StartupSwitches,
                         ::testing::Values(StoredSwitches{"on", 0, true, true},
                                           StoredSwitches{"off", 1, false, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(HomeScene, ShowsTheSwitchesAndItsTouchButtonsWork) {
    Game g;
    g.toTitle();
    EXPECT_EQ(g.spriteOf("sound"), assets::kSwitches[0]);
    EXPECT_EQ(g.spriteOf("music"), assets::kSwitches[2]);
    EXPECT_TRUE(game::context().soundOn);

    g.tap(screenAt(scenes::kHomeSoundAt.x, scenes::kHomeSoundAt.y));
    EXPECT_EQ(g.spriteOf("sound"), assets::kSwitches[1]);
    EXPECT_FALSE(game::context().soundOn);
    g.tap(screenAt(scenes::kHomeMusicAt.x, scenes::kHomeMusicAt.y));
    EXPECT_EQ(g.spriteOf("music"), assets::kSwitches[3]);
    EXPECT_TRUE(game::context().parts.music->audiosource->mute());

    // The play button's edge, 140 px right of its centre, still counts.
    g.tap(screenAt(scenes::kHomePlayAt.x + 140.0f, scenes::kHomePlayAt.y));
    EXPECT_TRUE(g.run.world().find("play")->get<rt::Animation>()->isPlaying("Tap"));
    // The map opens half a second after the tap, not at once.
    EXPECT_NEAR(g.secondsUntil("MapsScene"), 0.5, 1.5 * kFrame);
}

TEST(HomeScene, TheBackKeyQuits) {
    Game g;
    g.toTitle();
    g.run.backKey();
    g.run.step();
    EXPECT_TRUE(g.run.engine().quitRequested());
}

TEST(PlayScenePanels, ThePauseControlOpensThePanelWithTheStoredSwitchesWhichToggle) {
    Game g;
    // Only sound is stored as off; music keeps its default, on. Hence sprites 5 and 6 below, and
    // the taps move them to 4 and 7.
    g.run.engine().prefs().setInt("soundstate", 1);
    g.toPlay();
    g.tap(kPauseControl);
    g.run.step(); // the panel's script starts in the frame after it shows
    EXPECT_EQ(game::play().state(), PlaySession::kPaused);
    EXPECT_FALSE(game::play().ticking());
    EXPECT_TRUE(g.pausePanel()->activeInHierarchy());
    EXPECT_EQ(g.imageOf("sound_play"), assets::kSwitches[5]);
    EXPECT_EQ(g.imageOf("music_play"), assets::kSwitches[6]);

    g.tap(kPanelSound);
    EXPECT_EQ(g.imageOf("sound_play"), assets::kSwitches[4]);
    EXPECT_TRUE(game::context().soundOn);
    EXPECT_EQ(g.run.engine().prefs().getInt("soundstate"), 0);
    g.tap(kPanelMusic);
    EXPECT_EQ(g.imageOf("music_play"), assets::kSwitches[7]);
    EXPECT_TRUE(game::context().parts.music->audiosource->mute());
    EXPECT_EQ(game::play().state(), PlaySession::kPaused);

    g.run.clearAudio();
    g.tap(kPanelResume);
    // Resume waits too: right after the tap the game is still paused, and only the half second
    // that follows sets the clock ticking.
    EXPECT_EQ(game::play().state(), PlaySession::kPaused);
    g.run.stepSeconds(0.5);
    EXPECT_EQ(game::play().state(), PlaySession::kPlaying);
    EXPECT_FALSE(g.pausePanel()->activeInHierarchy());
    EXPECT_TRUE(game::play().ticking());
}

TEST(PlayScenePanels, ThePauseControlDoesNothingOverAResult) {
    struct Case {
        std::int32_t score;
        std::int32_t state;
    };
    for (const Case c : {Case{0, PlaySession::kLost}, Case{1000000, PlaySession::kWon}}) {
        Game g;
        g.toPlay();
        game::play().setScore(c.score);
        // 0.05 s is three frames at 60 a second, so the five steps below run the time out; the
        // score then decides between loss and win.
        game::play().setSecondsLeft(0.05f);
        g.run.step(5);
        ASSERT_EQ(game::play().state(), c.state);
        g.tap(kPauseControl);
        g.run.step();
        EXPECT_EQ(game::play().state(), c.state);
        EXPECT_FALSE(g.pausePanel()->activeInHierarchy());
    }
}

TEST(PlayScenePanels, RetryAfterALossPlaysTheSameRecordAndMenuGoesToTheMap) {
    Game g;
    g.toPlay();
    const auto played = game::play().record();
    game::play().setSecondsLeft(0.05f);
    g.run.step(5);
    ASSERT_EQ(game::play().state(), PlaySession::kLost);
    g.tap(kLoseRetry);
    g.run.stepSeconds(0.5);
    g.run.step();
    // A retry opens the same scene again, so the name alone proves little; the state going from
    // kLost back to kPlaying shows the restart.
    EXPECT_EQ(g.scene(), scenes::kPlayScene);
    EXPECT_EQ(game::play().record(), played);
    EXPECT_EQ(game::play().state(), PlaySession::kPlaying);

    g.tap(kPauseControl);
    g.tap(kPanelMenu);
    EXPECT_NEAR(g.secondsUntil("MapsScene"), 0.5, 1.5 * kFrame);
}

TEST(PlayScenePanels, TheWinPanelsButtonsReachTheHandlers) {
    Game g;
    g.toPlay();
    const rt::SceneObject* handlers = g.run.world().find("UIController");
    ASSERT_NE(handlers, nullptr);
    ASSERT_NE(handlers->get<UIController>(), nullptr);
    const rt::SceneObject* win = game::context().parts.timer->WinUI;
    int bound = 0;
    // A lambda cannot name itself, so it is passed in as self; the recursion also needs the return
    // type spelled out.
    const auto visit = [&](auto& self, const rt::SceneObject& o) -> void {
        if (const auto* b = o.get<rt::Button>()) {
            EXPECT_TRUE(b->onClick.targets(handlers)) << o.name();
            ++bound;
        }
        for (int i = 0; i < o.childCount(); ++i) {
            self(self, *o.child(i));
        }
    };
    visit(visit, *win);
    // The exact count keeps the test from passing on a walk that found no buttons; a button added
    // to the win panel must be counted here.
    EXPECT_EQ(bound, 4); // menu, retry, next, and the daily strip's share
}

TEST(PlayScenePanels, TheLastLevelsWinHasNoNextAndSaysTheGameIsComplete) {
    Game g;
    g.toPlay(90);
    game::play().setScore(1000000);
    game::play().setSecondsLeft(0.05f);
    g.run.step(5);
    ASSERT_EQ(game::play().state(), PlaySession::kWon);
    g.run.stepSeconds(0.6); // the panel's entrance, short of the ad that follows
    EXPECT_EQ(g.run.world().find("next"), nullptr);
    ASSERT_NE(g.run.world().find("GameComplete"), nullptr);
    // This win earns three stars and no other level has any: 3 out of 90 levels times 3.
    EXPECT_EQ(g.run.world().find("TotalStars")->get<rt::Text>()->text(), "3 / 270");

    g.tap(kWinNext);
    // Twice the half second a button takes to act, so a next level would have opened by now.
    g.run.stepSeconds(1.0);
    EXPECT_EQ(g.scene(), scenes::kPlayScene);
    EXPECT_EQ(game::play().record()->Level, 90);
}
