// A look per chapter: every 20 levels share a light over the orchard, their map page and their
// plays alike; paging the map turns the light to the page's chapter.
#include "TestWorld.h"
#include "levelmap/ChapterLook.h"
#include "levelmap/GroupMoveControl.h"
#include "play/PlayStart.h"
#include "progress/LevelRecords.h"
#include "runtime/Engine.h"
#include "runtime/Renderers.h"
#include "scenes/MapsScene.h"
#include "scenes/PlayScene.h"
#include "session/Context.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace testing_support;

namespace {

// Opens the map and play scenes in a test world and compares what the Backdrop object shows with
// the table in ChapterLook::looks(). The constructor clears the chosen player, sets the FT
// preference and registers both scenes, but opens neither. A test must open a scene before calling
// the helpers, since they dereference the Backdrop and its components without a null check. They
// look it up on every call, so no reference outlives a change of scene.
class ChapterLookTest : public ::testing::Test {
protected:
    TestRunner run;

    ChapterLookTest() {
        game::play().choose(nullptr);
        run.engine().prefs().setInt("FT", 1);
        LevelRecords::defaultMap();
        scenes::registerMapsScene(run.world());
        scenes::registerPlayScene(run.world());
    }

    ChapterLook& look() { return *run.world().find("Backdrop")->get<ChapterLook>(); }
    rt::Color light() { return run.world().find("Backdrop")->get<rt::SpriteRenderer>()->color(); }
    int starsShown() {
        int n = 0;
        // A star counts only if its parents are active too, so hiding a whole group lowers the
        // number.
        for (rt::SpriteRenderer* s : look().Stars) {
            n += s->object().activeInHierarchy() ? 1 : 0;
        }
        return n;
    }
    void expectLookOf(int chapter) {
        const ChapterLook::Look& want = ChapterLook::looks()[static_cast<std::size_t>(chapter)];
        EXPECT_EQ(look().chapter(), chapter);
        EXPECT_NEAR(light().r, want.light.r, 0.01f);
        EXPECT_NEAR(light().g, want.light.g, 0.01f);
        EXPECT_NEAR(light().b, want.light.b, 0.01f);
        EXPECT_NEAR(look().Body->color().g, want.body.g, 0.01f);
        EXPECT_EQ(starsShown(), want.stars);
    }
};

} // namespace

TEST_F(ChapterLookTest, EveryTwentyLevelsAreAChapterAndTheLooksComeRoundAgain) {
    // Both ends of a chapter are covered: 20 is still in chapter 0 and 21 begins chapter 1. Level
    // 101 would be a sixth chapter and wraps to 0, and levels below 1 also fall back to 0.
    const std::pair<int, int> cases[] = {{1, 0},  {20, 0},  {21, 1},  {40, 1}, {41, 2},
                                         {90, 4}, {100, 4}, {101, 0}, {0, 0},  {-5, 0}};
    for (const auto& [level, chapter] : cases) {
        EXPECT_EQ(ChapterLook::chapterOfLevel(level), chapter) << "level " << level;
    }
    // The five looks differ in their light, from morning to night.
    const auto& looks = ChapterLook::looks();
    for (std::size_t a = 0; a < looks.size(); ++a) {
        for (std::size_t b = a + 1; b < looks.size(); ++b) {
            EXPECT_NE(looks[a].light, looks[b].light) << looks[a].name << " " << looks[b].name;
        }
    }
    EXPECT_EQ(std::string(looks[0].name), "morning");
    EXPECT_EQ(std::string(looks[4].name), "night");
}

TEST_F(ChapterLookTest, APlayOpensInItsLevelsChapterLight) {
    for (const auto& [level, chapter] : {std::pair{1, 0}, {20, 0}, {21, 1}, {90, 4}}) {
        SCOPED_TRACE("level " + std::to_string(level));
        // The player must be chosen before the scene opens, because the play takes its level from
        // that choice.
        game::play().choose(std::make_shared<Player>(LevelRecords::ReadPlayer(level)));
        run.open(scenes::kPlayScene);
        run.step(2);
        expectLookOf(chapter);
    }
}

TEST_F(ChapterLookTest, TheMapPageTakesItsChaptersLightAndPagingTurnsIt) {
    run.open(scenes::kMapsScene);
    run.step(2);
    expectLookOf(0);
    auto& control = *run.world().find("GroupMoveControl")->get<GroupMoveControl>();
    // Page 0 was checked on opening, so the loop makes four moves and ends on the last look.
    for (int page = 1; page < 5; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        control.MoveToNext();
        run.step();
        // The light turns over a moment, not at once.
        EXPECT_NE(light(), ChapterLook::looks()[static_cast<std::size_t>(page)].light);
        // Two seconds let the turn finish; expectLookOf allows a difference of only 0.01 per
        // colour channel.
        run.stepSeconds(2.0);
        expectLookOf(page);
    }
}
