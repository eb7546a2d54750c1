// The level map drawn by the software renderer: the first page with won, open and locked tiles,
// the last page of the default 90 levels, and a page of three-digit levels. Saves the frames as
// PNG for a person to look at, and checks that each page shows the buttons it should.
#include "TempDir.h"
#include "headless/HeadlessRunner.h"
#include "levelmap/GroupMoveControl.h"
#include "progress/LevelRecords.h"
#include "runtime/AssetFiles.h"
#include "scenes/MapsScene.h"
#include "sdl/FrameCapture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

std::string output(const char* name) {
    return (std::filesystem::path(ORCHARD_BINARY_DIR) / name).string();
}

struct MapFrames {
    testing_support::TempDir folder;
    rt::HeadlessRunner run;
    rt::sdl::FrameCapture capture;

    explicit MapFrames(const char* tag)
        : folder(quietly(tag)), run({.engine = {.prefsFile = folder.file("prefs.json")}}),
          capture(run.engine(), ORCHARD_ASSET_DIR) {
        rt::loadAssetFiles(run.engine(), ORCHARD_ASSET_DIR);
    }
    static std::string quietly(const char* tag) {
        rt::setLogEcho(false);
        return std::string("orchard-") + tag;
    }
    void open() {
        scenes::registerMapsScene(run.world());
        run.open(scenes::kMapsScene);
        run.step(2);
    }
    void nextPage() {
        // The next-page button's centre, in screen points from the bottom-left.
        run.press({scenes::kMapNextAt.x, 1280.0f - scenes::kMapNextAt.y});
        run.step();
        run.release();
        run.step(45);
    }
    bool shown(const char* name) {
        rt::SceneObject* o = run.world().find(name);
        return o != nullptr && o->activeInHierarchy();
    }
};

// Levels 1..11 won with 3, 2, 1, 3, ... stars, so 1..12 are open and the rest locked.
void winFirstLevels() {
    LevelRecords::defaultMap();
    for (int level = 1; level <= 11; ++level) {
        LevelRecords::UpdateMapByLevel(level, 3 - (level - 1) % 3, 2000 + level);
    }
}

} // namespace

TEST(MapsSceneFrames, TheFirstAndLastPagesOfTheDefaultMap) {
    MapFrames m("map-frames");
    winFirstLevels();
    m.open();
    EXPECT_EQ(GroupMoveControl::pageInView(), 0);
    EXPECT_FALSE(m.shown("PagePrevious"));
    EXPECT_TRUE(m.shown("PageNext"));
    EXPECT_TRUE(m.shown("back"));
    EXPECT_TRUE(m.capture.save(output("map-page0.png")));

    for (int i = 0; i < 4; ++i) {
        m.nextPage();
    }
    EXPECT_EQ(GroupMoveControl::pageInView(), 4);
    m.run.step();
    EXPECT_TRUE(m.shown("PagePrevious"));
    EXPECT_FALSE(m.shown("PageNext"));
    EXPECT_TRUE(m.capture.save(output("map-page4.png")));
}

TEST(MapsSceneFrames, APageOfThreeDigitLevels) {
    MapFrames m("map-frames-110");
    m.run.engine().prefs().setInt(LevelRecords::NUMBER_OF_LEVEL, 110);
    LevelRecords::defaultMap();
    // Every level open, with stars going round 0..3.
    for (int level = 1; level <= 110; ++level) {
        LevelRecords::UpdateMapByLevel(level, "1", level % 4, 0, LevelRecords::DefaultTarget(level),
                                       61.0f);
    }
    m.open();
    for (int i = 0; i < 5; ++i) {
        m.nextPage();
    }
    EXPECT_EQ(GroupMoveControl::pageInView(), 5);
    EXPECT_TRUE(m.capture.save(output("map-page5.png")));
}
