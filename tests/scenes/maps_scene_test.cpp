// The level map scene: pages and tiles by the level count, the page buttons by the page in view,
// paging and its slide, the back key, and the page the map opens on.
#include "TestWorld.h"
#include "levelmap/GroupMoveControl.h"
#include "levelmap/Map.h"
#include "play/PlayerInfo.h"
#include "progress/MapManager.h"
#include "runtime/Engine.h"
#include "scenes/MapTemplates.h"
#include "scenes/MapsScene.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

class MapsSceneTest : public ::testing::Test {
protected:
    TestRunner run;

    MapsSceneTest() {
        PlayerInfo::MapPlayer = nullptr;
        run.world().registerScene("HomeScene", [](rt::World& w) { w.create("Title"); });
        run.world().registerScene("PlayScene", [](rt::World& w) { w.create("Board"); });
        scenes::registerMapsScene(run.world());
    }

    // A store of nothing but `levels` default records, then the map's first frame.
    void open(int levels) {
        auto& prefs = run.engine().prefs();
        prefs.deleteAll();
        prefs.setInt(MapManager::NUMBER_OF_LEVEL, levels);
        if (levels > 0) {
            MapManager::defaultMap();
        }
        reopen();
    }
    void reopen() {
        run.open(scenes::kMapsScene);
        run.step();
    }

    GroupMoveControl& control() {
        return *run.world().find("GroupMoveControl")->get<GroupMoveControl>();
    }
    rt::SceneObject& strip() { return *run.world().find("Pages"); }
    float stripX() { return strip().transform().localPosition().x; }
    std::vector<rt::SceneObject*> pages() {
        std::vector<rt::SceneObject*> out;
        for (int i = 0; i < strip().childCount(); ++i) {
            out.push_back(strip().child(i));
        }
        return out;
    }
    static std::vector<Map*> tilesOf(const rt::SceneObject& page) {
        std::vector<Map*> out;
        for (int i = 0; i < page.childCount(); ++i) {
            if (auto* map = page.child(i)->get<Map>()) {
                out.push_back(map);
            }
        }
        return out;
    }
    bool shown(const char* name) {
        rt::SceneObject* o = run.world().find(name);
        return o != nullptr && o->activeInHierarchy();
    }
    // "previous next" as shown: "-" for hidden, "<" and ">" for shown.
    std::string buttons() {
        return std::string(shown("PagePrevious") ? "<" : "-") + (shown("PageNext") ? ">" : "-");
    }
    void slideToEnd() {
        for (int i = 0; i < 60 && GroupMoveControl::isMove; ++i) {
            run.step();
        }
        run.step();
    }
};

} // namespace

TEST_F(MapsSceneTest, PagesHoldTwentyTilesInRowsOfFourUpToTheLevelCount) {
    struct Case {
        int levels;
        std::vector<std::size_t> tilesPerPage;
    };
    // A negative count, like none, builds one empty page.
    for (const Case& c : {Case{90, {20, 20, 20, 20, 10}}, Case{20, {20}}, Case{21, {20, 1}},
                          Case{0, {0}}, Case{-3, {0}}}) {
        SCOPED_TRACE(std::to_string(c.levels) + " levels");
        open(c.levels);
        const auto all = pages();
        ASSERT_EQ(all.size(), c.tilesPerPage.size());
        EXPECT_EQ(control().pageCount(), static_cast<int>(all.size()));
        for (std::size_t p = 0; p < all.size(); ++p) {
            const rt::Vec3 page = all[p]->transform().position();
            EXPECT_FLOAT_EQ(page.x, 5.7f * static_cast<float>(p)) << "page " << p;
            EXPECT_FLOAT_EQ(page.y, scenes::kMapPageY) << "page " << p;
            const auto tiles = tilesOf(*all[p]);
            ASSERT_EQ(tiles.size(), c.tilesPerPage[p]) << "page " << p;
            // Row by row, left to right: tile i of page p is level 20 p + i + 1.
            for (std::size_t i = 0; i < tiles.size(); ++i) {
                const int row = static_cast<int>(i) / 4;
                const int column = static_cast<int>(i) % 4;
                const rt::Vec3 at = tiles[i]->transform().localPosition();
                EXPECT_EQ(tiles[i]->object().name(), "Item");
                EXPECT_EQ(tiles[i]->player->Level, static_cast<int>(20 * p + i + 1));
                EXPECT_NEAR(at.x, -1.92f + 1.28f * static_cast<float>(column), 1e-5f);
                EXPECT_NEAR(at.y, 3.14f - 1.45f * static_cast<float>(row), 1e-5f);
                EXPECT_FLOAT_EQ(at.z, 0.0f);
            }
        }
    }
}

TEST_F(MapsSceneTest, TheLastOfNinetyLevelsFillTwoRowsAndAHalf) {
    open(90);
    const auto last = tilesOf(*pages()[4]);
    ASSERT_EQ(last.size(), 10u);
    EXPECT_EQ(last.front()->player->Level, 81);
    EXPECT_EQ(last.back()->player->Level, 90);
    // 89 and 90 open row 2 at its first two columns.
    EXPECT_NEAR(last[8]->transform().localPosition().x, -1.92f, 1e-5f);
    EXPECT_NEAR(last[9]->transform().localPosition().x, -0.64f, 1e-5f);
    EXPECT_NEAR(last[9]->transform().localPosition().y, 0.24f, 1e-5f);
    // The default records: only level 1 open.
    EXPECT_FALSE(tilesOf(*pages()[0])[0]->player->Locked);
    EXPECT_TRUE(last.back()->player->Locked);
}

TEST_F(MapsSceneTest, PageButtonsShowWhereThereIsAPageToGoTo) {
    open(20);
    run.step(3);
    EXPECT_EQ(buttons(), "--");
    control().MoveToNext();
    run.step(40);
    EXPECT_EQ(buttons(), "--");
    EXPECT_EQ(stripX(), 0.0f);

    open(90);
    const std::vector<std::string> expected = {"->", "<>", "<>", "<>", "<-"};
    EXPECT_EQ(buttons(), expected[0]);
    for (int page = 1; page < 5; ++page) {
        control().MoveToNext();
        // The buttons follow the index at once, before the slide ends.
        run.step();
        EXPECT_TRUE(GroupMoveControl::isMove);
        EXPECT_EQ(buttons(), expected[static_cast<std::size_t>(page)]) << "page " << page;
        slideToEnd();
        EXPECT_FLOAT_EQ(stripX(), -5.7f * static_cast<float>(page));
    }
}

TEST_F(MapsSceneTest, PagingPastEitherEndLeavesTheStripWhereItIs) {
    open(90);
    control().MoveToBack();
    run.step(5);
    EXPECT_EQ(GroupMoveControl::pageInView(), 0);
    EXPECT_FALSE(GroupMoveControl::isMove);
    EXPECT_EQ(stripX(), 0.0f);

    for (int page = 1; page < 5; ++page) {
        control().MoveToNext();
        slideToEnd();
    }
    run.log().clear();
    control().MoveToNext();
    run.step(5);
    EXPECT_EQ(GroupMoveControl::pageInView(), 4);
    EXPECT_FALSE(GroupMoveControl::isMove);
    EXPECT_FLOAT_EQ(stripX(), -22.8f);
    EXPECT_EQ(run.log().count("index right"), 0);
    // And back from the end goes one page.
    control().MoveToBack();
    slideToEnd();
    EXPECT_EQ(GroupMoveControl::pageInView(), 3);
    EXPECT_FLOAT_EQ(stripX(), -17.1f);
}

TEST_F(MapsSceneTest, ASlideMovesAFixedStepEachFrameForThirtyEightFrames) {
    open(90);
    // The next-page button, pressed and released: the slide's first step runs in the click's
    // frame, the strip snaps onto the page in the 38th.
    const rt::Vec2 next{scenes::kMapNextAt.x, 1280.0f - scenes::kMapNextAt.y};
    run.press(next);
    run.step();
    run.release(next);
    std::vector<float> xs;
    do {
        run.step();
        xs.push_back(stripX());
    } while (GroupMoveControl::isMove && xs.size() < 100);
    ASSERT_EQ(xs.size(), 38u);
    for (std::size_t i = 0; i < xs.size(); ++i) {
        EXPECT_NEAR(xs[i], -0.15f * static_cast<float>(i + 1), 1e-4f) << "frame " << i + 1;
    }
    EXPECT_FLOAT_EQ(xs.back(), -5.7f);
    EXPECT_EQ(GroupMoveControl::pageInView(), 1);
    EXPECT_TRUE(run.log().contains("index right 1"));
    EXPECT_TRUE(run.log().contains("Right Value  (5.70, -0.22)"));
}

TEST_F(MapsSceneTest, PagingDuringASlideIsDroppedWithItsLogLine) {
    open(90);
    control().MoveToNext();
    run.step(10);
    control().MoveToNext();
    control().MoveToBack();
    EXPECT_EQ(run.log().count("is moving next "), 1);
    EXPECT_EQ(run.log().count("is moving previous "), 1);
    EXPECT_EQ(GroupMoveControl::pageInView(), 1);
    // A tile still answers a press while its page slides.
    Map& tile = *tilesOf(*pages()[0])[0];
    run.pressWorld(tile.transform().position().xy());
    run.step();
    EXPECT_TRUE(tile.object().get<rt::Animation>()->isPlaying("ButtonPress"));
    // Let go below the page: nothing is chosen, the slide goes on.
    run.releaseWorld({0.0f, -4.6f});
    slideToEnd();
    EXPECT_EQ(run.world().sceneName(), scenes::kMapsScene);
    EXPECT_FLOAT_EQ(stripX(), -5.7f);
}

TEST_F(MapsSceneTest, TheBackKeyOpensTheTitleScreenTheSameFrame) {
    open(90);
    run.backKey();
    run.step();
    EXPECT_EQ(run.world().sceneName(), "HomeScene");
}

TEST_F(MapsSceneTest, TheBackButtonTapsThenOpensTheTitleScreenHalfASecondLater) {
    open(90);
    rt::SceneObject& back = *run.world().find("back");
    auto& tap = *back.get<rt::Animation>();
    EXPECT_EQ(tap.defaultClip()->name, "Tap");
    const rt::Vec2 at = back.transform().position().xy();
    run.pressWorld(at);
    run.step();
    run.releaseWorld(at);
    run.step();
    EXPECT_TRUE(tap.isPlaying("Tap"));
    EXPECT_EQ(run.world().sceneName(), scenes::kMapsScene);
    run.stepSeconds(0.55);
    EXPECT_EQ(run.world().sceneName(), "HomeScene");
}

TEST_F(MapsSceneTest, TheMapOpensOnThePageOfTheLevelLastPlayed) {
    open(90);
    // Level 45 is open; the player pages to it and plays it.
    run.engine().prefs().setString(MapManager::KeyOf(MapManager::LOCKED_, 45), "1");
    reopen();
    control().MoveToNext();
    slideToEnd();
    control().MoveToNext();
    slideToEnd();
    Map& tile = *tilesOf(*pages()[2])[4];
    ASSERT_EQ(tile.player->Level, 45);
    const rt::Vec2 at = tile.transform().position().xy();
    run.pressWorld(at);
    run.step();
    run.releaseWorld(at);
    run.step();
    ASSERT_EQ(run.world().sceneName(), "PlayScene");

    reopen();
    EXPECT_EQ(GroupMoveControl::pageInView(), 2);
    EXPECT_FLOAT_EQ(stripX(), -11.4f);
    run.step();
    EXPECT_EQ(buttons(), "<>");
    control().MoveToBack();
    slideToEnd();
    EXPECT_EQ(GroupMoveControl::pageInView(), 1);
    EXPECT_FLOAT_EQ(stripX(), -5.7f);

    // The page is the one that holds the level, within the pages this map has.
    struct Case {
        std::shared_ptr<Player> played;
        int page;
    };
    const Case cases[] = {{nullptr, 0},
                          {std::make_shared<Player>(Player{.Level = 20}), 0},
                          {std::make_shared<Player>(Player{.Level = 21}), 1},
                          {std::make_shared<Player>(Player{.Level = 90}), 4},
                          {std::make_shared<Player>(Player{.Level = 400}), 4},
                          {std::make_shared<Player>(Player{.Level = 0}), 0},
                          {std::make_shared<Player>(Player{.Level = -2147483647 - 1}), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + (c.played ? std::to_string(c.played->Level) : "none"));
        PlayerInfo::MapPlayer = c.played;
        reopen();
        EXPECT_EQ(GroupMoveControl::pageInView(), c.page);
        EXPECT_FLOAT_EQ(stripX(), -5.7f * static_cast<float>(c.page));
    }
}

// A store edited to count 2^31 - 1 levels built millions of pages as the map opened; the map
// shows at most 999 (the most a tile draws) and leaves the stored count as it is.
TEST_F(MapsSceneTest, AHugeStoredLevelCountBuildsNoMoreThanTheMapShows) {
    for (int stored : {1000, 1'000'000'000, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(stored);
        open(999);
        run.engine().prefs().setInt(MapManager::NUMBER_OF_LEVEL, stored);
        reopen();
        ASSERT_EQ(control().pageCount(), 50);
        const auto last = tilesOf(*pages().back());
        ASSERT_EQ(last.size(), 19u);
        EXPECT_EQ(last.back()->player->Level, 999);
        EXPECT_EQ(run.engine().prefs().getInt(MapManager::NUMBER_OF_LEVEL), stored);
    }
}

// Every page's tiles were visited every frame: a frame's cost grew with the level count. Only
// the page in view is active, and while the strip slides, the page it slides to.
TEST_F(MapsSceneTest, OnlyThePagesInViewAreActive) {
    auto active = [&] {
        std::string out;
        for (rt::SceneObject* page : pages()) {
            out += page->activeInHierarchy() ? '#' : '.';
        }
        return out;
    };
    open(90);
    EXPECT_EQ(active(), "#....");
    control().MoveToNext();
    run.step();
    EXPECT_EQ(active(), "##...");
    slideToEnd();
    run.step();
    EXPECT_EQ(active(), ".#...");
    EXPECT_FLOAT_EQ(stripX(), -5.7f);
    control().MoveToBack();
    run.step();
    EXPECT_EQ(active(), "##...");
    slideToEnd();
    run.step();
    EXPECT_EQ(active(), "#....");

    // Opening on the page of the level last played shows that page alone.
    PlayerInfo::MapPlayer = std::make_shared<Player>(MapManager::ReadPlayer(65));
    reopen();
    EXPECT_EQ(active(), "...#.");
    // A tile of the page in view still takes a press; the pages out of view have no tile to hit.
    for (rt::SceneObject* page : pages()) {
        for (Map* tile : tilesOf(*page)) {
            EXPECT_EQ(tile->object().activeInHierarchy(), page == pages()[3]);
        }
    }
}
