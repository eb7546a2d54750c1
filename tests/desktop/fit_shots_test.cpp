// Pictures of the start-up, title, map, play and win screens at the phone and tablet shapes, for
// a person to look at, played through from the start-up scene as a player would:
//
//   ORCHARD_FIT_SHOTS=docs build/tests/desktop_tests --gtest_filter='FitShots.*'
//
// writes docs/fit-720x1280-title.png and so on. Without the variable the test is skipped.
#include "Journey.h"
#include "TestWorld.h"
#include "effects/EffectSpawner.h"
#include "play/PlayStart.h"
#include "play/Timer.h"
#include "runtime/AssetFiles.h"
#include "scenes/HomeScene.h"
#include "scenes/MapsScene.h"
#include "scenes/PlayScene.h"
#include "scenes/StartupScene.h"
#include "sdl/FrameCapture.h"
#include "session/Context.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using namespace testing_support;

TEST(FitShots, StartupTitleMapPlayAndWinAtThePhoneAndTabletShapes) {
    const char* folder = std::getenv("ORCHARD_FIT_SHOTS");
    if (folder == nullptr || *folder == '\0') {
        GTEST_SKIP() << "set ORCHARD_FIT_SHOTS to a folder to save the pictures";
    }
    std::filesystem::create_directories(folder);
    struct Shape {
        int w, h;
    };
    for (const Shape shape : {Shape{720, 1280}, Shape{1080, 2340}, Shape{1536, 2048}}) {
        const std::string size = std::to_string(shape.w) + "x" + std::to_string(shape.h);
        SCOPED_TRACE(size);
        // Each engine has a play session of its own: there is none to reach before it exists.
        TestRunner run({.engine = {.screenWidth = shape.w, .screenHeight = shape.h}});
        rt::loadAssetFiles(run.engine(), ORCHARD_ASSET_DIR);
        run.engine().prefs().setInt(Timer::FT, 1); // the tutorial was seen: show the board
        scenes::registerStartupScene(run.world());
        scenes::registerHomeScene(run.world());
        scenes::registerMapsScene(run.world());
        scenes::registerPlayScene(run.world());
        rt::sdl::FrameCapture capture(run.engine(), ORCHARD_ASSET_DIR);
        const auto shot = [&](const char* screen) {
            const auto file =
                std::filesystem::path(folder) / ("fit-" + size + "-" + screen + ".png");
            EXPECT_TRUE(capture.save(file.string())) << file;
        };
        Journey j(run);

        run.open(scenes::kStartupScene);
        run.stepSeconds(1.5);
        shot("startup");
        ASSERT_TRUE(j.waitForScene(scenes::kHomeScene, 10.0));
        run.stepSeconds(1.0);
        shot("title");

        ASSERT_TRUE(j.tap("play"));
        ASSERT_TRUE(j.waitForScene(scenes::kMapsScene, 3.0));
        run.stepSeconds(1.0);
        shot("map");

        ASSERT_TRUE(j.tap("Item")); // the first tile: level 1
        ASSERT_TRUE(j.waitForScene(scenes::kPlayScene, 3.0));
        EXPECT_GT(j.playChain(), 0);
        // The next chain held under the finger, its line drawn through the fruits it took.
        ASSERT_TRUE(j.stepUntil([] { return Journey::boardAtRest(); }, 10.0));
        const auto chain = Journey::longestChain();
        auto& grid = game::context().parts.board->cells;
        run.press(j.screenPointOf(*grid[chain[0].first][chain[0].second]));
        run.step();
        for (std::size_t i = 1; i < chain.size(); ++i) {
            run.move(j.screenPointOf(*grid[chain[i].first][chain[i].second]));
            run.step(2);
        }
        EXPECT_EQ(game::context().parts.chain->chainFruits.size(), chain.size())
            << "a fruit under the finger was missed";
        shot("play");
        run.release();
        run.step();

        // The target reached as the clock runs out: the win panel with its star in, before the
        // full-screen ad.
        game::play().setScore(game::play().target());
        game::context()
            .parts.effects->SetTextScore(); // the HUD shows it, as after the chains that made it
        game::play().setSecondsLeft(0.05f);
        ASSERT_TRUE(j.stepUntil([] { return game::play().state() == PlaySession::kWon; }, 1.0));
        run.stepSeconds(2.8);
        shot("win");
    }
}
