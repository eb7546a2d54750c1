// A level starts from its record and shows its board, HUD and first-play tutorial; closing the
// tutorial starts the countdown. Saves the frames as PNG for a person to look at (in the build
// folder, or the folder ORCHARD_FRAMES names).
#include "FrameFolder.h"
#include "TempDir.h"
#include "board/FruitSpawner.h"
#include "headless/HeadlessRunner.h"
#include "play/PlayStart.h"
#include "play/Timer.h"
#include "runtime/AssetFiles.h"
#include "scenes/PlayScene.h"
#include "sdl/FrameCapture.h"
#include "session/Context.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(PlayScene, ALevelStartsWithItsBoardHudAndTutorial) {
    rt::setLogEcho(false);
    const testing_support::TempDir scratch("orchard-play");
    const std::filesystem::path dir = scratch.path();
    rt::HeadlessRunner run({.engine = {.prefsFile = dir / "prefs.json"}});
    rt::loadAssetFiles(run.engine(), ORCHARD_ASSET_DIR);
    scenes::registerPlayScene(run.world());
    scenes::registerLevelStartScene(run.world(), 7);
    run.open(scenes::kLevelStartScene);
    run.step(3);

    ASSERT_EQ(run.world().sceneName(), scenes::kPlayScene);
    ASSERT_NE(game::play().record(), nullptr);
    EXPECT_EQ(game::play().record()->Level, 7);
    EXPECT_EQ(game::play().target(), game::play().record()->Target);
    ASSERT_NE(game::context().parts.board, nullptr);
    for (int x = 0; x < 7; ++x) {
        for (int y = 0; y < 7; ++y) {
            EXPECT_NE(game::context().parts.board->cells[x][y], nullptr);
        }
    }
    ASSERT_NE(game::context().parts.timer, nullptr);
    EXPECT_TRUE(game::context().parts.timer->TutorialUI->activeInHierarchy());
    EXPECT_FALSE(game::play().ticking());

    rt::sdl::FrameCapture capture(run.engine(), ORCHARD_ASSET_DIR);
    EXPECT_TRUE(capture.save(testing_support::framePath("play-tutorial.png")));

    // The tutorial's close control, at the bottom of its card (screen points from the bottom-left).
    run.press({360.0f, 352.0f});
    run.step();
    run.release();
    run.step(30);
    EXPECT_FALSE(game::context().parts.timer->TutorialUI->activeInHierarchy());
    EXPECT_TRUE(game::play().ticking());
    EXPECT_EQ(run.engine().prefs().getInt("FT"), 1);
    const float before = game::play().secondsLeft();
    run.stepSeconds(1.0);
    EXPECT_NEAR(before - game::play().secondsLeft(), 1.0f, 0.05f);
    EXPECT_TRUE(capture.save(testing_support::framePath("play-board.png")));
}

TEST(PlayScene, LevelOneRunsFromItsFirstFrameToItsResult) {
    rt::setLogEcho(false);
    const testing_support::TempDir scratch("orchard-level1");
    const std::filesystem::path dir = scratch.path();
    rt::HeadlessRunner run({.engine = {.prefsFile = dir / "prefs.json"}});
    rt::loadAssetFiles(run.engine(), ORCHARD_ASSET_DIR);
    scenes::registerPlayScene(run.world());
    scenes::registerLevelStartScene(run.world(), 1);
    run.engine().prefs().setInt("FT", 1); // the tutorial was seen in an earlier play
    run.open(scenes::kLevelStartScene);
    run.step(3);
    ASSERT_EQ(run.world().sceneName(), scenes::kPlayScene);
    EXPECT_TRUE(game::play().ticking());
    EXPECT_FLOAT_EQ(game::play().secondsLeft() + 2.0f / 60.0f,
                    122.0f); // GameTime 61 + 61, less two frames

    rt::sdl::FrameCapture capture(run.engine(), ORCHARD_ASSET_DIR);
    const auto shot = [&](const char* name) {
        EXPECT_TRUE(capture.save(testing_support::framePath(name)));
    };
    shot("level1-start.png");
    run.stepSeconds(61.0);
    EXPECT_EQ(game::play().state(), PlaySession::kPlaying);
    shot("level1-middle.png");
    run.stepSeconds(61.0);
    // No chain was played, so the score is below the target: the lose panel, the record untouched.
    EXPECT_EQ(game::play().state(), PlaySession::kLost);
    EXPECT_TRUE(game::context().parts.timer->LoseUI->activeInHierarchy());
    EXPECT_EQ(run.engine().prefs().getInt("Stars1"), 0);
    run.step(30);
    shot("level1-result.png");
}
