// Pictures of the records screen and of an achievement's callout over a play, as the window draws
// them, for a person to look at (scripts/docs-pictures copies them into docs/): the screen of a
// player some way into the game, and the callout of the first chain of a new player's first
// play, with the board behind it.
#include "ChainPlay.h"
#include "FrameFolder.h"
#include "Journey.h"
#include "TestWorld.h"
#include "progress/LevelRecords.h"
#include "records/Achievements.h"
#include "runtime/AssetFiles.h"
#include "runtime/PreferenceStore.h"
#include "scenes/HomeScene.h"
#include "scenes/PlayScene.h"
#include "scenes/RecordsScene.h"
#include "scenes/StartupScene.h"
#include "sdl/FrameCapture.h"
#include "session/Context.h"

#include <gtest/gtest.h>

using namespace testing_support;

TEST(RecordsShots, TheRecordsScreenAndAnAchievementsCallout) {
    {
        TestRunner run;
        rt::loadAssetFiles(run.engine(), ORCHARD_ASSET_DIR);
        LevelRecords::defaultMap();
        for (int level = 1; level <= 23; ++level) {
            LevelRecords::UpdateMapByLevel(level, 1 + level % 3, 1400 + 230 * level);
        }
        rt::PreferenceStore& prefs = run.engine().prefs();
        const std::pair<const char*, int> counts[] = {
            {"RecordChains", 612},    {"RecordLongestChain", 14}, {"RecordMadeRow", 38},
            {"RecordMadeColumn", 35}, {"RecordMadeCross", 9},     {"RecordMadeWild", 4},
            {"RecordFiredRow", 33},   {"RecordFiredColumn", 31},  {"RecordFiredCross", 8},
            {"RecordFiredWild", 4},   {"RecordBestCascade", 4},   {"RecordWins", 29},
            {"RecordDailyPlays", 6}};
        for (const auto& [key, value] : counts) {
            prefs.setInt(key, value);
        }
        achievements::check(game::context().playRecords, true);
        while (!game::context().callouts.empty()) {
            game::context().callouts.pop(); // earned long ago: nothing to call out now
        }
        scenes::registerTitleStartScene(run.world());
        scenes::registerHomeScene(run.world());
        scenes::registerRecordsScene(run.world());
        Journey j(run);
        run.open(scenes::kTitleStartScene);
        ASSERT_TRUE(j.waitForScene(scenes::kHomeScene, 1.0));
        run.stepSeconds(0.5);
        ASSERT_TRUE(j.tap("records"));
        ASSERT_TRUE(j.waitForScene(scenes::kRecordsScene, 1.0));
        run.stepSeconds(0.5);
        rt::sdl::FrameCapture capture(run.engine(), ORCHARD_ASSET_DIR);
        EXPECT_TRUE(capture.save(framePath("records-screen.png")));
    }
    // A new player's first chain on level 1: its callout comes over the play.
    ChainPlay play(ChainPlay::OwnRecord{}, 1, 0x5eedULL,
                   [](rt::Engine& e) { rt::loadAssetFiles(e, ORCHARD_ASSET_DIR); });
    play.setBoard(boardOfOneKind(2));
    play.drag({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    play.run.stepSeconds(0.4);
    ASSERT_NE(play.run.world().find("CalloutPlaque"), nullptr);
    rt::sdl::FrameCapture capture(play.run.engine(), ORCHARD_ASSET_DIR);
    EXPECT_TRUE(capture.save(framePath("achievement-callout.png")));
}
