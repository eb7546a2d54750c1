// The map leads the player: its play button opens the level to play next, a trail of stones runs
// through each page's tiles in level order (bright up to the open levels), each page names its
// chapter, and the last page shows the game's end in the rows it leaves empty.
#include "Journey.h"
#include "TestWorld.h"
#include "levelmap/GroupMoveControl.h"
#include "levelmap/MapTrail.h"
#include "play/Timer.h"
#include "progress/LevelRecords.h"
#include "runtime/PreferenceStore.h"
#include "runtime/Renderers.h"
#include "runtime/Widgets.h"
#include "scenes/MapsScene.h"
#include "scenes/PlayScene.h"
#include "session/Context.h"

#include <gtest/gtest.h>
#include <string>

using namespace testing_support;

namespace {

class MapLeads : public ::testing::Test {
protected:
    TestRunner run;
    Journey journey{run};

    // Levels 1..won won with one star; the next one open.
    void openMap(std::int32_t won) {
        run.engine().prefs().setInt(Timer::FT, 1);
        LevelRecords::defaultMap();
        for (std::int32_t level = 1; level <= won; ++level) {
            LevelRecords::UpdateMapByLevel(level, 1, 1600);
        }
        scenes::registerMapsScene(run.world());
        scenes::registerPlayScene(run.world());
        run.open(scenes::kMapsScene);
        run.step(2);
    }

    GroupMoveControl& control() {
        return *run.world().find("GroupMoveControl")->get<GroupMoveControl>();
    }
    rt::SceneObject& page(int index) { return *run.world().find("Pages")->child(index); }

    // The page's stones: all of them, and those of the way walked.
    std::pair<int, int> stones(int index) {
        int all = 0;
        int walked = 0;
        rt::SceneObject& p = page(index);
        for (int i = 0; i < p.childCount(); ++i) {
            if (p.child(i)->name() == "TrailStone") {
                ++all;
                walked += p.child(i)->get<rt::SpriteRenderer>()->color() == map_trail::WALKED;
            }
        }
        return {all, walked};
    }

    std::string chapterName() {
        return run.world().find("ChapterName")->child(0)->get<rt::Text>()->text();
    }
};

TEST_F(MapLeads, ThePlayButtonOpensTheLevelToPlayNext) {
    openMap(25); // level 26 is next, on the second page
    ASSERT_TRUE(run.world().find("PlayNext")->activeSelf());
    ASSERT_TRUE(journey.tap("PlayNext"));
    ASSERT_TRUE(journey.waitForScene(scenes::kPlayScene, 1.0));
    run.step(2);
    EXPECT_EQ(game::play().record()->Level, 26);
}

TEST_F(MapLeads, ATrailRunsThroughTheTilesInOrderBrightUpToTheOpenLevels) {
    openMap(5); // levels 1..6 open
    // Three stones within each of five rows, and a line of thirteen under each of four rows.
    EXPECT_EQ(stones(0), std::make_pair(5 * 3 + 4 * 13, 3 + 13 + 1));
    EXPECT_EQ(stones(1).second, 0);
    // The last page's ten tiles: two full rows and two tiles.
    EXPECT_EQ(stones(4).first, 2 * 3 + 2 * 13 + 1);
}

TEST_F(MapLeads, EachPageNamesItsChapter) {
    openMap(0);
    EXPECT_EQ(chapterName(), "Chapter 1: Morning Orchard");
    control().MoveToNext();
    EXPECT_TRUE(journey.stepUntil([] { return !game::context().mapMoving; }, 2.0));
    run.step();
    EXPECT_EQ(chapterName(), "Chapter 2: Midday Meadow");
}

TEST_F(MapLeads, TheLastPageShowsTheGamesEndDimUntilItIsReached) {
    openMap(89);
    rt::SceneObject* end = page(4).child(page(4).childCount() - 1);
    ASSERT_EQ(end->name(), "GameEnd");
    EXPECT_EQ(end->child(1)->get<rt::SpriteRenderer>()->color(), GroupMoveControl::END_AHEAD);
    EXPECT_TRUE(run.world().find("PlayNext")->activeSelf());

    LevelRecords::UpdateMapByLevel(90, 3, 9000);
    run.open(scenes::kMapsScene);
    run.step(2);
    end = page(4).child(page(4).childCount() - 1);
    EXPECT_EQ(end->child(1)->get<rt::SpriteRenderer>()->color(), GroupMoveControl::END_REACHED);
    // Nothing is left to play: the play button gives its place to the line that says so.
    EXPECT_EQ(run.world().find("PlayNext"), nullptr); // only active objects are found
    for (int p = 0; p < 4; ++p) {
        EXPECT_NE(page(p).child(page(p).childCount() - 1)->name(), "GameEnd");
    }
}

} // namespace
