// The level map scene: pages and tiles by the level count, the page buttons by the page in view,
// paging and its slide, the back key, and the page the map opens on.
#include "TestWorld.h"
#include "levelmap/GroupMoveControl.h"
#include "levelmap/Map.h"
#include "levelmap/PageDots.h"
#include "play/PlayStart.h"
#include "progress/LevelRecords.h"
#include "runtime/Engine.h"
#include "runtime/Widgets.h"
#include "scenes/MapTemplates.h"
#include "scenes/MapsScene.h"
#include "session/Context.h"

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
        game::play().choose(nullptr);
        run.world().registerScene("HomeScene", [](rt::World& w) { w.create("Title"); });
        run.world().registerScene("PlayScene", [](rt::World& w) { w.create("Board"); });
        scenes::registerMapsScene(run.world());
    }

    // A store of nothing but `levels` default records, then the map's first frame.
    void open(int levels) {
        auto& prefs = run.engine().prefs();
        prefs.deleteAll();
        prefs.setInt(LevelRecords::NUMBER_OF_LEVEL, levels);
        if (levels > 0) {
            LevelRecords::defaultMap();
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
        for (int i = 0; i < 60 && game::context().mapMoving; ++i) {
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
        EXPECT_TRUE(game::context().mapMoving);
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
    EXPECT_FALSE(game::context().mapMoving);
    EXPECT_EQ(stripX(), 0.0f);

    for (int page = 1; page < 5; ++page) {
        control().MoveToNext();
        slideToEnd();
    }
    run.log().clear();
    control().MoveToNext();
    run.step(5);
    EXPECT_EQ(GroupMoveControl::pageInView(), 4);
    EXPECT_FALSE(game::context().mapMoving);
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
    } while (game::context().mapMoving && xs.size() < 100);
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
    // Levels 45 and 70 are open: the map opens on 70's page, the way on; the player pages back
    // to 45 and plays it.
    run.engine().prefs().setString(LevelRecords::KeyOf(LevelRecords::LOCKED_, 45), "1");
    run.engine().prefs().setString(LevelRecords::KeyOf(LevelRecords::LOCKED_, 70), "1");
    reopen();
    EXPECT_EQ(GroupMoveControl::pageInView(), 3);
    control().MoveToBack();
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

    // The page is the one that holds the level, within the pages this map has; with no level
    // played, the page of the level to play next (70, the highest open).
    struct Case {
        std::shared_ptr<Player> played;
        int page;
    };
    const Case cases[] = {{nullptr, 3},
                          {std::make_shared<Player>(Player{.Level = 20}), 0},
                          {std::make_shared<Player>(Player{.Level = 21}), 1},
                          {std::make_shared<Player>(Player{.Level = 90}), 4},
                          {std::make_shared<Player>(Player{.Level = 400}), 4},
                          {std::make_shared<Player>(Player{.Level = 0}), 3},
                          {std::make_shared<Player>(Player{.Level = -2147483647 - 1}), 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + (c.played ? std::to_string(c.played->Level) : "none"));
        game::play().choose(c.played);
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
        run.engine().prefs().setInt(LevelRecords::NUMBER_OF_LEVEL, stored);
        reopen();
        ASSERT_EQ(control().pageCount(), 50);
        const auto last = tilesOf(*pages().back());
        ASSERT_EQ(last.size(), 19u);
        EXPECT_EQ(last.back()->player->Level, 999);
        EXPECT_EQ(run.engine().prefs().getInt(LevelRecords::NUMBER_OF_LEVEL), stored);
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
    game::play().choose(std::make_shared<Player>(LevelRecords::ReadPlayer(65)));
    reopen();
    EXPECT_EQ(active(), "...#.");
    // A tile of the page in view still takes a press; the pages out of view have no tile to hit.
    for (rt::SceneObject* page : pages()) {
        for (Map* tile : tilesOf(*page)) {
            EXPECT_EQ(tile->object().activeInHierarchy(), page == pages()[3]);
        }
    }
}

// The map shows the way: the tile of the highest open level glows, and only that one; once the
// last level is won there is none to point at.
TEST_F(MapsSceneTest, TheHighestOpenLevelIsMarkedOnItsTile) {
    struct Case {
        const char* name;
        std::vector<int> won;    // levels won, one star each
        std::vector<int> opened; // opened by hand without a win
        int current;
        int page;
    };
    std::vector<int> all(90);
    for (int i = 0; i < 90; ++i) {
        all[static_cast<std::size_t>(i)] = i + 1;
    }
    const Case cases[] = {
        {"a new game", {}, {}, 1, 0},
        {"twenty won",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
         {},
         21,
         1},
        {"an open level past a locked one", {1}, {30}, 30, 1},
        {"every level won", all, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::play().choose(nullptr);
        open(90);
        for (int level : c.won) {
            LevelRecords::UpdateMapByLevel(level, 1, 2000);
        }
        for (int level : c.opened) {
            run.engine().prefs().setString(LevelRecords::KeyOf(LevelRecords::LOCKED_, level), "1");
        }
        reopen();
        EXPECT_EQ(control().currentLevel(), c.current);
        std::vector<int> marked;
        for (rt::SceneObject* page : pages()) {
            for (Map* tile : tilesOf(*page)) {
                if (tile->isCurrent()) {
                    marked.push_back(tile->player->Level);
                }
            }
        }
        EXPECT_EQ(marked, c.current > 0 ? std::vector<int>{c.current} : std::vector<int>{});
        // The map opens where the way goes on.
        EXPECT_EQ(GroupMoveControl::pageInView(), c.page);
    }
}

TEST_F(MapsSceneTest, ThePageDotsCountThePagesAndFollowThePageInView) {
    auto dots = [&] { return run.world().find("PageDots")->get<PageDots>(); };
    auto shownDots = [&] {
        int n = 0;
        for (rt::Image* dot : dots()->Dots) {
            n += dot->object().activeInHierarchy() ? 1 : 0;
        }
        return n;
    };
    // One page needs no dot; more pages than dots show none rather than run under the buttons.
    for (const auto& [levels, count] :
         std::vector<std::pair<int, int>>{{20, 0}, {21, 2}, {90, 5}, {160, 8}, {161, 0}}) {
        SCOPED_TRACE(std::to_string(levels) + " levels");
        open(levels);
        run.step();
        EXPECT_EQ(shownDots(), count);
        EXPECT_EQ(dots()->shownCount(), count);
    }

    open(90);
    run.step();
    for (int page = 0; page < 5; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        EXPECT_EQ(dots()->brightDot(), page);
        for (std::size_t i = 0; i < 5; ++i) {
            const rt::Color want =
                static_cast<int>(i) == page ? PageDots::IN_VIEW : PageDots::OTHER;
            EXPECT_EQ(dots()->Dots[i]->color(), want) << "dot " << i;
        }
        control().MoveToNext();
        slideToEnd();
    }
}

// The stars of the whole game out of three per level, and the line that the game is complete
// only once the last level is won.
TEST_F(MapsSceneTest, TheMapCountsEveryStarAndSaysWhenTheGameIsComplete) {
    auto starsText = [&] { return run.world().find("TotalStars")->get<rt::Text>()->text(); };
    open(90);
    EXPECT_EQ(starsText(), "0 / 270");
    EXPECT_FALSE(shown("GameComplete"));

    for (int level = 1; level <= 89; ++level) {
        LevelRecords::UpdateMapByLevel(level, 3, 9000);
    }
    reopen();
    EXPECT_EQ(starsText(), "267 / 270");
    EXPECT_FALSE(shown("GameComplete"));

    LevelRecords::UpdateMapByLevel(90, 2, 9000);
    reopen();
    EXPECT_EQ(starsText(), "269 / 270");
    EXPECT_TRUE(shown("GameComplete"));
}
