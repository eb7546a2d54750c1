// The whole game as a player goes through it, by taps on what is drawn: the start-up scene, the
// title, the map, level 1 won with chains, the next level lost, a retry, the map from the pause
// panel showing level 2 open and level 1's stars, back to the title, and the back key quitting.
// It is a new player's first session, so no full-screen ad comes after either result.
// The store file afterwards holds exactly the records that journey leaves.
#include "Journey.h"
#include "TestWorld.h"
#include "levelmap/Map.h"
#include "play/PlayStart.h"
#include "play/Timer.h"
#include "progress/LevelRecords.h"
#include "records/Achievements.h"
#include "records/PlayRecords.h"
#include "runtime/PreferenceStore.h"
#include "runtime/Renderers.h"
#include "scenes/HomeScene.h"
#include "scenes/MapsScene.h"
#include "scenes/PlayScene.h"
#include "scenes/StartupScene.h"
#include "session/Context.h"

#include <gtest/gtest.h>
#include <string>

using namespace testing_support;

namespace {

// The tile of `level` on the map, or null.
const Map* tileOf(rt::World& world, int level) {
    const Map* found = nullptr;
    world.forEachObject([&](const rt::SceneObject& o) {
        if (const Map* m = o.get<Map>();
            m != nullptr && !o.isDeleted() && m->player && m->player->Level == level) {
            found = m;
        }
    });
    return found;
}

} // namespace

TEST(GameJourney, FromStartUpToQuitThroughWhatIsOnTheScreen) {
    TestRunner run;
    const std::string prefsFile = run.engine().prefs().path();
    scenes::registerStartupScene(run.world());
    scenes::registerHomeScene(run.world());
    scenes::registerMapsScene(run.world());
    scenes::registerPlayScene(run.world());
    Journey j(run);

    run.open(scenes::kStartupScene);
    ASSERT_TRUE(j.waitForScene(scenes::kHomeScene, 3.6 + 1.0 / scenes::kStartupFadeSpeed + 0.1));

    ASSERT_TRUE(j.tap("play"));
    ASSERT_TRUE(j.waitForScene(scenes::kMapsScene, 0.6));
    run.step(2); // the map builds its pages on its first frame
    const Map* first = tileOf(run.world(), 1);
    ASSERT_NE(first, nullptr);
    j.tapAt(j.screenPointOf(first->object()));
    ASSERT_TRUE(j.waitForScene(scenes::kPlayScene, 1.0));
    run.step(2);
    ASSERT_EQ(game::play().record()->Level, 1);

    // The first play opens on the tutorial.
    ASSERT_TRUE(j.tap("close"));
    ASSERT_TRUE(j.stepUntil([] { return game::play().ticking(); }, 1.0));
    int chains = 0;
    while (game::play().score() < game::play().target() && game::play().secondsLeft() > 5.0f) {
        ASSERT_GT(j.playChain(), 0);
        ++chains;
    }
    ASSERT_GE(game::play().score(), game::play().target()) << "after " << chains << " chains";
    ASSERT_TRUE(j.stepUntil([] { return game::play().state() == PlaySession::kWon; }, 130.0));
    const int wonScore = game::play().score();
    const int wonStars = game::play().record()->Stars;
    EXPECT_GE(wonStars, 1);
    run.stepSeconds(3.5); // the stars come in, and no ad after them
    EXPECT_FALSE(run.engine().ads().interstitialShown());
    ASSERT_TRUE(j.tap("next"));
    ASSERT_TRUE(j.stepUntil([] { return game::play().record()->Level == 2; }, 0.7));
    run.step(2);
    ASSERT_EQ(run.world().sceneName(), scenes::kPlayScene);
    ASSERT_TRUE(j.stepUntil([] { return game::play().state() == PlaySession::kLost; }, 130.0));
    EXPECT_FALSE(j.closeAd(1.5));
    EXPECT_EQ(run.log().count("Interstitial waits for the player's second session"), 2);

    const Player* levelTwo = game::play().record().get();
    ASSERT_TRUE(j.tap("retry"));
    ASSERT_TRUE(j.stepUntil([] { return game::play().state() == PlaySession::kPlaying; }, 0.7));
    run.step(2);
    EXPECT_EQ(game::play().record().get(), levelTwo); // the same record object again
    EXPECT_EQ(game::play().score(), 0);

    ASSERT_TRUE(j.tap("pause"));
    ASSERT_EQ(game::play().state(), PlaySession::kPaused);
    ASSERT_TRUE(j.tap("menu"));
    ASSERT_TRUE(j.waitForScene(scenes::kMapsScene, 0.7));
    run.step(2);
    const Map* one = tileOf(run.world(), 1);
    const Map* two = tileOf(run.world(), 2);
    const Map* three = tileOf(run.world(), 3);
    ASSERT_TRUE(one && two && three);
    EXPECT_EQ(one->player->Stars, wonStars);
    EXPECT_EQ(one->Stars->sprite(), one->StartsSprite[wonStars]);
    EXPECT_FALSE(two->player->Locked);
    EXPECT_TRUE(two->Stars->object().activeSelf());
    EXPECT_TRUE(three->player->Locked);

    ASSERT_TRUE(j.tap("back"));
    ASSERT_TRUE(j.waitForScene(scenes::kHomeScene, 0.7));
    run.step(2);
    run.backKey();
    run.step();
    EXPECT_TRUE(run.engine().quitRequested());

    // Exactly the records of a fresh game, plus level 1's win, level 2 opened, the tutorial
    // seen, the plays' counts and the achievements they earned (a win and a chain among them),
    // the first session with its one win counted for the ads, and the first launch remembered
    // (the next one's splash may be skipped).
    rt::PreferenceStore::Entries expected;
    for (std::size_t i = 0; i < records::kCounts; ++i) {
        if (const std::int32_t n =
                game::context().playRecords.get(static_cast<records::Count>(i))) {
            expected[std::string(records::kCountKeys[i])] = n;
        }
    }
    EXPECT_EQ(game::context().playRecords.get(records::Count::Wins), 1);
    EXPECT_GE(game::context().playRecords.get(records::Count::Chains), 2);
    for (const achievements::Achievement& a : achievements::all()) {
        if (achievements::isEarned(a)) {
            expected[achievements::storeKey(a)] = 1;
        }
    }
    EXPECT_TRUE(expected.count("AchievementFirstWin") && expected.count("AchievementFirstChain"));
    expected["NumberOfLevel"] = 90;
    expected["FT"] = 1;
    expected["SessionCount"] = 1;
    expected["WinCount"] = 1;
    expected["launched"] = 1;
    for (int n = 1; n <= 90; ++n) {
        const std::string k = std::to_string(n);
        expected["Level" + k] = n;
        expected["Locked" + k] = std::string(n <= 2 ? "1" : "0");
        expected["Stars" + k] = n == 1 ? wonStars : 0;
        expected["HightScore" + k] = n == 1 ? wonScore : 0;
        expected["GameTime" + k] = static_cast<float>(2 * (n - 1)) + 61.0f;
        expected["Target" + k] = LevelRecords::DefaultTarget(n);
    }
    const rt::PreferenceStore stored(prefsFile);
    EXPECT_TRUE(rt::samePreferences(stored.entries(), expected));
    for (const auto& [key, value] : stored.entries()) {
        EXPECT_TRUE(expected.count(key)) << "unexpected key " << key;
    }
}

TEST(GameJourney, EveryTapWithinOneFrameCounts) {
    // A quick finger, a touchpad tap or `xdotool click`: the press and its release arrive in
    // the same frame, on switches, collider buttons, tiles, widget buttons and the board.
    TestRunner run;
    scenes::registerStartupScene(run.world());
    scenes::registerHomeScene(run.world());
    scenes::registerMapsScene(run.world());
    scenes::registerPlayScene(run.world());
    Journey j(run);
    run.open(scenes::kStartupScene);
    ASSERT_TRUE(j.waitForScene(scenes::kHomeScene, 3.6 + 1.0 / scenes::kStartupFadeSpeed + 0.1));

    rt::PreferenceStore& prefs = run.engine().prefs();
    const int soundBefore = prefs.getInt("soundstate");
    for (int tap = 1; tap <= 3; ++tap) {
        ASSERT_TRUE(j.quickTap("sound"));
        EXPECT_EQ(prefs.getInt("soundstate"), tap % 2 == 0 ? soundBefore : 1 - soundBefore) << tap;
    }

    ASSERT_TRUE(j.quickTap("play"));
    ASSERT_TRUE(j.waitForScene(scenes::kMapsScene, 0.6));
    run.step(2);
    const Map* first = tileOf(run.world(), 1);
    ASSERT_NE(first, nullptr);
    j.quickTapAt(j.screenPointOf(first->object()));
    ASSERT_TRUE(j.waitForScene(scenes::kPlayScene, 1.0));
    run.step(2);

    ASSERT_TRUE(j.quickTap("close"));
    ASSERT_TRUE(j.stepUntil([] { return game::play().ticking(); }, 1.0));
    ASSERT_TRUE(j.stepUntil([] { return Journey::boardAtRest(); }, 10.0));
    // A lone fruit tapped is let go again, not left selected.
    rt::SceneObject* fruit = game::context().parts.board->cells[3][3];
    j.quickTapAt(j.screenPointOf(*fruit));
    EXPECT_EQ(fruit->tag(), "fruit");
    EXPECT_TRUE(game::context().parts.chain->chainLines.empty());

    ASSERT_TRUE(j.quickTap("pause"));
    EXPECT_EQ(game::play().state(), PlaySession::kPaused);
}
