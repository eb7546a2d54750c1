// Records and achievements: counted from what the play does (a recorded play with a wild fruit
// and its cascade), kept in the store from zero when it has none, listed on the records screen,
// and called out when earned.
#include "Journey.h"
#include "ReplayedLevel.h"
#include "TestWorld.h"
#include "progress/LevelRecords.h"
#include "records/AchievementCallout.h"
#include "records/Achievements.h"
#include "records/PlayRecords.h"
#include "records/RecordsScreen.h"
#include "runtime/PreferenceStore.h"
#include "runtime/Replay.h"
#include "runtime/Widgets.h"
#include "scenes/HomeScene.h"
#include "scenes/RecordsScene.h"
#include "scenes/StartupScene.h"
#include "session/Context.h"

#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>

using namespace testing_support;
using records::Count;

namespace {

std::int32_t count(Count c) {
    return game::context().playRecords.get(c);
}

// The recorded play: a chain of nine leaves a wild fruit, the next chain of five fires it.
TEST(PlayRecords, CountedFromThePlayIntoAStoreThatHadNone) {
    const std::optional<rt::Replay> replay =
        rt::readReplay(ORCHARD_SOURCE_DIR "/tests/fixtures/wild-cascade.replay");
    ASSERT_TRUE(replay.has_value());
    TestRunner run(replayOptions(*replay));
    for (const std::string_view key : records::kCountKeys) {
        ASSERT_FALSE(run.engine().prefs().hasKey(key));
    }
    EXPECT_EQ(count(Count::Chains), 0);
    openReplayedLevel(run, *replay);
    run.play(*replay);

    EXPECT_EQ(count(Count::Chains), 2);
    EXPECT_EQ(count(Count::LongestChain), 9);
    EXPECT_EQ(count(Count::MadeWild), 1);
    EXPECT_EQ(count(Count::MadeRow) + count(Count::MadeColumn) + count(Count::MadeCross), 0);
    EXPECT_EQ(count(Count::FiredWild), 1);
    EXPECT_EQ(count(Count::BestCascade), 1);
    EXPECT_EQ(count(Count::Wins), 0);
    // In the store's memory as they happened, for the next save.
    EXPECT_EQ(run.engine().prefs().getInt("RecordLongestChain"), 9);
    EXPECT_EQ(run.engine().prefs().getInt("RecordFiredWild"), 1);
    for (const char* key :
         {"AchievementFirstChain", "AchievementFirstPower", "AchievementFirstFire",
          "AchievementLongChain", "AchievementWildFruit"}) {
        EXPECT_EQ(run.engine().prefs().getInt(key), 1) << key;
    }
    EXPECT_FALSE(run.engine().prefs().hasKey("AchievementCascade"));
}

// A store with counts goes on from them; the best only rises.
TEST(PlayRecords, AStoresCountsGoOnAndBestsOnlyRise) {
    TestRunner run;
    run.engine().prefs().setInt("RecordChains", 41);
    run.engine().prefs().setInt("RecordLongestChain", 12);
    run.engine().prefs().setInt("RecordFiredCross", -7); // hand-edited: read as none
    records::PlayRecords& r = game::context().playRecords;
    r.chainCleared(5);
    r.powerFired(3);
    r.powerFired(3);
    r.powerFired(1);
    r.chainCleared(4);
    r.powerFired(2);
    r.powerMade(9); // no such power: not counted
    EXPECT_EQ(r.get(Count::Chains), 43);
    EXPECT_EQ(r.get(Count::LongestChain), 12);
    EXPECT_EQ(r.get(Count::FiredCross), 2);
    EXPECT_EQ(r.get(Count::FiredRow), 1);
    EXPECT_EQ(r.get(Count::BestCascade), 3); // three fired by the first chain's clearing
    EXPECT_EQ(run.engine().prefs().getInt("RecordChains"), 43);
}

// Two games on one store: neither lowers the other's counts or achievements.
TEST(PlayRecords, TwoGamesOnOneStoreKeepTheHigherCount) {
    const rt::PreferenceValue five = 5, nine = 9, one = 1, zero = 0;
    EXPECT_EQ(LevelRecords::MergeRecord("RecordChains", &five, &nine), rt::PreferenceValue(9));
    EXPECT_EQ(LevelRecords::MergeRecord("RecordLongestChain", &nine, &five),
              rt::PreferenceValue(9));
    EXPECT_EQ(LevelRecords::MergeRecord("AchievementFirstWin", &zero, &one),
              rt::PreferenceValue(1));
    EXPECT_EQ(LevelRecords::MergeRecord("DailyStreak", &five, &nine), std::nullopt);
}

TEST(Achievements, AtLeastTwelveEachWithAKeyOfItsOwnAndEarnedOnce) {
    const auto& all = achievements::all();
    EXPECT_GE(all.size(), 12u);
    std::set<std::string_view> keys;
    for (const auto& a : all) {
        EXPECT_TRUE(keys.insert(a.key).second) << a.key;
    }
    TestRunner run;
    achievements::Facts f;
    f.chains = 1;
    f.levelsWon = 10;
    EXPECT_EQ(achievements::award(f), 3); // first chain, first win, ten levels
    EXPECT_EQ(achievements::award(f), 0);
    int queued = 0;
    while (!game::context().callouts.empty()) {
        game::context().callouts.pop();
        ++queued;
    }
    EXPECT_EQ(queued, 3);
}

// The title's corner button opens the records screen, which lists what the store holds; an
// achievement earned in play is called out on the screen.
TEST(RecordsScreenFlow, TitleButtonScreenLinesAndTheCallout) {
    TestRunner run;
    Journey j(run);
    LevelRecords::defaultMap();
    LevelRecords::UpdateMapByLevel(1, 3, 2400);
    LevelRecords::UpdateMapByLevel(2, 1, 1700);
    run.engine().prefs().setInt("RecordChains", 57);
    run.engine().prefs().setInt("RecordMadeRow", 4);
    run.engine().prefs().setInt("RecordFiredWild", 2);
    run.engine().prefs().setInt("AchievementFirstChain", 1);
    scenes::registerTitleStartScene(run.world());
    scenes::registerHomeScene(run.world());
    scenes::registerRecordsScene(run.world());
    run.open(scenes::kTitleStartScene);
    ASSERT_TRUE(j.waitForScene(scenes::kHomeScene, 1.0));
    run.step(2);
    ASSERT_TRUE(j.tap("records"));
    ASSERT_TRUE(j.waitForScene(scenes::kRecordsScene, 1.0));
    run.step(2);

    const auto lines = RecordsScreen::recordLines();
    ASSERT_EQ(lines.size(), RecordsScreen::kRecordLines);
    EXPECT_EQ(lines[0], (std::pair<std::string, std::string>{"Stars", "4 / 270"}));
    EXPECT_EQ(lines[1].second, "2 / 90");
    EXPECT_EQ(lines[2].second, "57");
    EXPECT_EQ(lines[4].second, "4 row · 0 column · 0 cross · 0 wild");
    EXPECT_EQ(lines[5].second, "0 row · 0 column · 0 cross · 2 wild");
    EXPECT_EQ(lines[7].second, "2,400 (level 1)");
    EXPECT_EQ(run.world().find("RecordValue")->get<rt::Text>()->text(), "4 / 270");
    EXPECT_EQ(run.world().find("AchievementCount")->get<rt::Text>()->text(),
              "Achievements 1 / " + std::to_string(achievements::kCount));

    // Earned by what the store already held, called out over this screen one after another in
    // the list's order, each for a few seconds, then gone.
    achievements::check(game::context().playRecords, true);
    run.step(2);
    for (const char* title : {"Power fruit", "Fireworks", "First win", "Top marks"}) {
        const rt::SceneObject* shown = run.world().find("CalloutTitle");
        ASSERT_NE(shown, nullptr) << title;
        EXPECT_EQ(shown->get<rt::Text>()->text(), title);
        run.stepSeconds(AchievementCallout::kShownSeconds + 0.1);
    }
    EXPECT_EQ(run.world().find("CalloutPlaque"), nullptr);
    EXPECT_EQ(run.engine().prefs().getInt("AchievementThreeStars"), 1);

    run.backKey();
    ASSERT_TRUE(j.waitForScene(scenes::kHomeScene, 0.5));
}

} // namespace
