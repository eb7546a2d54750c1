// The settings panel with the real art: opened by the title's gear and by the pause panel's,
// its steps and choices stored at once and heard at once, the back key closing it before it
// reaches the screen under it. Saves settings-title.png and settings-pause.png for a person to
// look at (docs/ gathers them).
#include "FrameFolder.h"
#include "TempDir.h"
#include "audio/Music.h"
#include "audio/Sound.h"
#include "headless/HeadlessRunner.h"
#include "runtime/AssetFiles.h"
#include "runtime/Audio.h"
#include "runtime/Widgets.h"
#include "runtime/World.h"
#include "scenes/HomeScene.h"
#include "scenes/MapsScene.h"
#include "scenes/PlayScene.h"
#include "scenes/StartupScene.h"
#include "sdl/FrameCapture.h"
#include "session/Context.h"
#include "settings/Settings.h"
#include "settings/SettingsPanel.h"

#include <gtest/gtest.h>
#include <string>

namespace {

std::filesystem::path prefsFile(const char* tag) {
    static const testing_support::TempDir dir("orchard-settings");
    return dir.file(std::string(tag) + "-prefs.json");
}

// The middle of a widget found by its path of names under the panel's card, in screen pixels
// from the bottom-left (what the runner presses).
rt::Vec2 middleOf(rt::HeadlessRunner& run, rt::SceneObject& from) {
    const rt::Rect r = from.get<rt::WidgetRect>()->pixelRect();
    return {r.x + r.w * 0.5f,
            static_cast<float>(run.engine().screen().height()) - (r.y + r.h * 0.5f)};
}

void tap(rt::HeadlessRunner& run, rt::Vec2 at) {
    run.press(at);
    run.step();
    run.release(at);
    run.step(2);
}

rt::SceneObject& cardChild(SettingsPanel& panel, const char* row) {
    rt::SceneObject* card = panel.Holder->findChild("Card");
    rt::SceneObject* child = card != nullptr ? card->findChild(row) : nullptr;
    EXPECT_NE(child, nullptr) << row;
    return *child;
}

} // namespace

TEST(SettingsFrames, TheTitlesGearOpensThePanelAndItsControlsStoreAndApply) {
    rt::setLogEcho(false);
    rt::HeadlessRunner run({.engine = {.prefsFile = prefsFile("title")}});
    rt::loadAssetFiles(run.engine(), ORCHARD_ASSET_DIR);
    scenes::registerStartupScene(run.world());
    scenes::registerHomeScene(run.world());
    // From the splash, which makes the sound and music players the title's sliders drive.
    run.open(scenes::kStartupScene);
    while (run.world().sceneName() != scenes::kHomeScene && run.engine().time().time() < 10.0) {
        run.step();
    }
    run.step(30);
    SettingsPanel* panel = game::context().parts.settings;
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->isOpen());

    // The gear, top right.
    tap(run, {720.0f - 72.0f, 1280.0f - 72.0f});
    ASSERT_TRUE(panel->isOpen());
    rt::sdl::FrameCapture capture(run.engine(), ORCHARD_ASSET_DIR);
    ASSERT_TRUE(capture.save(testing_support::framePath("settings-title.png")));

    // Music a step down twice, the effects' groove tapped at its left quarter.
    rt::SceneObject& musicDown = cardChild(*panel, "Down");
    tap(run, middleOf(run, musicDown));
    tap(run, middleOf(run, musicDown));
    EXPECT_EQ(run.engine().prefs().getInt(settings::MUSIC_VOLUME), 80);
    ASSERT_NE(game::context().parts.music, nullptr);
    EXPECT_FLOAT_EQ(game::context().parts.music->audiosource->volume(), 0.64f);
    const rt::Rect groove = panel->Effects.Track->pixelRect();
    tap(run, {groove.x + groove.w * 0.25f, 1280.0f - (groove.y + groove.h * 0.5f)});
    EXPECT_EQ(run.engine().prefs().getInt(settings::SOUND_VOLUME), 30);
    auto* effects = game::context().parts.sound->object().get<rt::AudioSource>();
    EXPECT_FLOAT_EQ(effects->volume(), 0.09f);

    // Reduced motion and the untimed clock.
    tap(run, middleOf(run, cardChild(*panel, "Motion")));
    tap(run, middleOf(run, cardChild(*panel, "Untimed")));
    EXPECT_TRUE(settings::reducedMotion());
    EXPECT_EQ(settings::clock(), settings::Clock::Off);
    // No motor on the desktop: no switch, a word instead.
    EXPECT_FALSE(panel->Vibration.Pill->object().activeInHierarchy());

    // The back key closes the panel and leaves the title standing.
    run.backKey();
    run.step(2);
    EXPECT_FALSE(panel->isOpen());
    EXPECT_FALSE(run.engine().quitRequested());
    run.backKey();
    run.step(2);
    EXPECT_TRUE(run.engine().quitRequested());
}

TEST(SettingsFrames, ThePausePanelsGearOpensThePanelOverThePause) {
    rt::setLogEcho(false);
    rt::HeadlessRunner run({.engine = {.prefsFile = prefsFile("pause")}});
    rt::loadAssetFiles(run.engine(), ORCHARD_ASSET_DIR);
    run.engine().prefs().setInt("FT", 1);
    scenes::registerPlayScene(run.world());
    scenes::registerLevelStartScene(run.world(), 1);
    run.open(scenes::kLevelStartScene);
    run.step(3);
    run.backKey();
    run.step(5);
    ASSERT_EQ(game::play().state(), PlaySession::kPaused);
    SettingsPanel* panel = game::context().parts.settings;
    ASSERT_NE(panel, nullptr);
    rt::SceneObject* gear =
        run.world().find("PausePanel")->findChild("Card")->findChild("settings");
    ASSERT_NE(gear, nullptr);
    tap(run, middleOf(run, *gear));
    ASSERT_TRUE(panel->isOpen());
    rt::sdl::FrameCapture capture(run.engine(), ORCHARD_ASSET_DIR);
    ASSERT_TRUE(capture.save(testing_support::framePath("settings-pause.png")));

    // The back key closes the settings; the play stays paused under them.
    run.backKey();
    run.step(2);
    EXPECT_FALSE(panel->isOpen());
    EXPECT_EQ(game::play().state(), PlaySession::kPaused);
}

// A play on each easier clock as the player sees it: relaxed, its countdown ten times over;
// untimed, no seconds and a "Finish" on the pause panel; then the map with the win at ease.
TEST(SettingsFrames, ARelaxedPlayAnUntimedPauseAndTheMapsStarsAtEase) {
    rt::setLogEcho(false);
    rt::HeadlessRunner run({.engine = {.prefsFile = prefsFile("clocks"), .seed = 7}});
    rt::loadAssetFiles(run.engine(), ORCHARD_ASSET_DIR);
    run.engine().prefs().setInt("FT", 1);
    settings::setClock(settings::Clock::Relaxed);
    scenes::registerPlayScene(run.world());
    scenes::registerMapsScene(run.world());
    scenes::registerLevelStartScene(run.world(), 1);
    run.open(scenes::kLevelStartScene);
    run.stepSeconds(3.0);
    ASSERT_EQ(run.world().sceneName(), scenes::kPlayScene);
    rt::sdl::FrameCapture capture(run.engine(), ORCHARD_ASSET_DIR);
    ASSERT_TRUE(capture.save(testing_support::framePath("clock-relaxed.png")));
    EXPECT_GT(game::play().secondsLeft(), 1190.0f);

    // Won at ease: the panel's stars, then the map.
    game::play().setScore(game::play().target() + 2100);
    game::play().setSecondsLeft(0.5f);
    run.stepSeconds(4.0);
    ASSERT_EQ(game::play().state(), PlaySession::kWon);
    EXPECT_EQ(run.engine().prefs().getInt("EaseStars1"), 2);

    settings::setClock(settings::Clock::Off);
    run.open(scenes::kLevelStartScene);
    run.stepSeconds(1.0);
    run.backKey();
    run.step(10);
    ASSERT_EQ(game::play().state(), PlaySession::kPaused);
    rt::SceneObject* finish =
        run.world().find("PausePanel")->findChild("Card")->findChild("finish");
    ASSERT_NE(finish, nullptr);
    EXPECT_TRUE(finish->activeInHierarchy());
    ASSERT_TRUE(capture.save(testing_support::framePath("clock-untimed-pause.png")));

    run.open(scenes::kMapsScene);
    run.stepSeconds(1.5);
    ASSERT_TRUE(capture.save(testing_support::framePath("map-stars-at-ease.png")));
}
