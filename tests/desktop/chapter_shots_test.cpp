// Pictures of the five chapters' map pages and plays, the win panel with its three stars as they
// stand before the full-screen ad's turn, the last level's win (no "next", the stars of the whole
// game) and the map of a finished game, each level on its own record, for a person to look at:
//
//   ORCHARD_CHAPTER_SHOTS=docs build/tests/desktop_tests --gtest_filter='ChapterShots.*'
//
// writes docs/chapter-1-map.png and so on. Without the variable the test is skipped.
#include "AdsDue.h"
#include "Journey.h"
#include "TestWorld.h"
#include "effects/EffectSpawner.h"
#include "levelmap/ChapterLook.h"
#include "play/PlayStart.h"
#include "play/Timer.h"
#include "progress/LevelRecords.h"
#include "runtime/AssetFiles.h"
#include "scenes/MapsScene.h"
#include "scenes/PlayScene.h"
#include "sdl/FrameCapture.h"
#include "session/Context.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace testing_support;

TEST(ChapterShots, EachChaptersMapAndPlayTheStarsBeforeTheAdTheLastWinAndTheFinishedMap) {
    const char* folder = std::getenv("ORCHARD_CHAPTER_SHOTS");
    if (folder == nullptr || *folder == '\0') {
        GTEST_SKIP() << "set ORCHARD_CHAPTER_SHOTS to a folder to save the pictures";
    }
    std::filesystem::create_directories(folder);
    // The engine has a play session of its own: there is none to reach before it exists.
    TestRunner run;
    rt::loadAssetFiles(run.engine(), ORCHARD_ASSET_DIR);
    run.engine().prefs().setInt(Timer::FT, 1);
    LevelRecords::defaultMap();
    scenes::registerMapsScene(run.world());
    scenes::registerPlayScene(run.world());
    rt::sdl::FrameCapture capture(run.engine(), ORCHARD_ASSET_DIR);
    const auto shot = [&](const std::string& name) {
        const auto file = std::filesystem::path(folder) / (name + ".png");
        EXPECT_TRUE(capture.save(file.string())) << file;
    };
    Journey j(run);
    // As `--level` opens a play: the level's record, with the run's ads and sounds beside it.
    const auto play = [&](int level) {
        scenes::registerLevelStartScene(run.world(), level);
        run.open(scenes::kLevelStartScene);
        run.step(3);
        ASSERT_TRUE(game::play().record() && game::play().record()->Level == level);
        ASSERT_TRUE(j.stepUntil([] { return Journey::boardAtRest(); }, 10.0));
        ASSERT_TRUE(j.stepUntil([&] { return run.engine().ads().bannersShown() > 0; }, 2.0));
    };

    int won = 0;
    for (int chapter = 0; chapter < ChapterLook::CHAPTERS; ++chapter) {
        SCOPED_TRACE("chapter " + std::to_string(chapter + 1));
        // Five levels into the chapter: the map opens on its page before any play.
        for (; won < 20 * chapter + 5; ++won) {
            LevelRecords::UpdateMapByLevel(won + 1, 1 + won % 3, 5000);
        }
        game::play().choose(nullptr);
        run.open(scenes::kMapsScene);
        run.stepSeconds(1.0);
        shot("chapter-" + std::to_string(chapter + 1) + "-map");
        play(20 * chapter + 1);
        shot("chapter-" + std::to_string(chapter + 1) + "-play");
    }

    // A returning player, long after the last ad; three stars earned: they are all in before
    // the ad.
    testing_support::makeAdsDue();
    play(1);
    game::play().setScore(game::play().target() + 3000);
    game::context()
        .parts.effects->SetTextScore(); // the HUD shows it, as after the chains that made it
    game::play().setSecondsLeft(0.05f);
    ASSERT_TRUE(j.stepUntil([] { return game::play().state() == PlaySession::kWon; }, 1.0));
    // The last star has popped (2.55 s); the ad's turn is half a second later.
    run.stepSeconds(2.8);
    shot("win-three-stars-before-ad");
    j.closeAd();

    // Every level but the last won: the last one's win, under the night chapter's sky, has no
    // "next" and counts the stars of the whole game.
    for (int level = 1; level < LevelRecords::LevelCount(); ++level) {
        LevelRecords::UpdateMapByLevel(level, level % 7 == 0 ? 2 : 3, 9000);
    }
    play(LevelRecords::LevelCount());
    EXPECT_EQ(game::play().target(), LevelRecords::DefaultTarget(LevelRecords::LevelCount()));
    game::play().setScore(game::play().target() + Timer::TWO_STAR_MARGIN + 460);
    game::context().parts.effects->SetTextScore();
    game::play().setSecondsLeft(0.05f);
    ASSERT_TRUE(j.stepUntil([] { return game::play().state() == PlaySession::kWon; }, 1.0));
    run.stepSeconds(2.8);
    shot("screen-win-last-level");

    for (int level = 1; level <= LevelRecords::LevelCount(); ++level) {
        LevelRecords::UpdateMapByLevel(level, 3, 9000);
    }
    game::play().choose(std::make_shared<Player>(LevelRecords::ReadPlayer(90)));
    run.open(scenes::kMapsScene);
    run.stepSeconds(1.0);
    shot("map-game-complete");
}
