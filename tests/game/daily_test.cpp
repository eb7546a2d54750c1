// The day's board: calendar days, the streak's missed-day rule, the share text, the deal that
// depends on the date alone, and a daily play from the title's button to its result in the store.
#include "Journey.h"
#include "TestWorld.h"
#include "daily/CalendarDate.h"
#include "daily/DailyBoard.h"
#include "daily/DailyPlay.h"
#include "daily/DailyStreak.h"
#include "play/BoardReport.h"
#include "play/Timer.h"
#include "progress/LevelRecords.h"
#include "runtime/PreferenceStore.h"
#include "runtime/Widgets.h"
#include "scenes/HomeScene.h"
#include "scenes/MapsScene.h"
#include "scenes/PlayScene.h"
#include "scenes/StartupScene.h"
#include "session/Context.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

std::int32_t day(const char* text) {
    const auto parsed = daily::parseDay(text);
    EXPECT_TRUE(parsed) << text;
    return parsed.value_or(0);
}

TEST(CalendarDays, CountFromTheEpochAndReadBack) {
    struct Case {
        const char* text;
        std::int32_t number;
    };
    const Case cases[] = {{"1970-01-01", 0},     {"1970-03-01", 59},     {"2000-02-29", 11016},
                          {"2000-03-01", 11017}, {"2026-12-31", 20818},  {"2027-01-03", 20821},
                          {"2100-03-01", 47541}, {"9999-12-31", 2932896}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(daily::parseDay(c.text), c.number);
        EXPECT_EQ(daily::dayText(c.number), c.text);
    }
    for (const char* bad :
         {"", "2027-1-03", "2027-01-3", "2027/01/03", "2027-02-29", "2100-02-29", "2027-13-01",
          "2027-00-10", "2027-04-31", "1969-12-31", "+027-01-03", "2027-01-03 ", "abcd-ef-gh"}) {
        EXPECT_FALSE(daily::parseDay(bad)) << "'" << bad << "'";
    }
}

// Each row plays the days in order, from a store that never played, and checks the streak after
// each play.
TEST(DailyStreak, EachMissedDayCostsOneStepNotTheWholeStreak) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> days;
        std::vector<std::int32_t> streaks;
    };
    const Case cases[] = {
        {"first play", {100}, {1}},
        {"days in a row", {100, 101, 102, 103}, {1, 2, 3, 4}},
        {"twice on one day", {100, 100, 101, 101}, {1, 1, 2, 2}},
        {"one day missed", {100, 101, 102, 103, 105}, {1, 2, 3, 4, 4}},
        {"two days missed", {100, 101, 102, 103, 104, 107}, {1, 2, 3, 4, 5, 4}},
        {"more missed than the streak", {100, 101, 110}, {1, 2, 1}},
        {"the clock set back", {100, 101, 99, 102}, {1, 2, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        daily::Streak streak;
        for (std::size_t i = 0; i < c.days.size(); ++i) {
            streak = daily::afterPlay(streak, c.days[i]);
            EXPECT_EQ(streak.length, c.streaks[i]) << "after the play of day " << c.days[i];
        }
    }
    // Before today's play, the standing streak has the missed days taken off already.
    const daily::Streak five{5, 100, true};
    EXPECT_EQ(daily::standing(five, 100), 5);
    EXPECT_EQ(daily::standing(five, 101), 5);
    EXPECT_EQ(daily::standing(five, 103), 3);
    EXPECT_EQ(daily::standing(five, 200), 0);
    EXPECT_EQ(daily::standing({}, 100), 0);
}

TEST(DailyShare, TextHasDateGroupedScoreStarsAndStreak) {
    const std::int32_t jan3 = day("2027-01-03");
    EXPECT_EQ(daily::shareText(jan3, 4520, 3, 5),
              "Orchard Chain 2027-01-03 · 4,520 · ★★★ · streak 5");
    EXPECT_EQ(daily::shareText(jan3, 980, 1, 1), "Orchard Chain 2027-01-03 · 980 · ★☆☆ · streak 1");
    EXPECT_EQ(daily::shareText(jan3, 0, 0, 0), "Orchard Chain 2027-01-03 · 0 · ☆☆☆ · streak 0");
    EXPECT_EQ(daily::groupedNumber(1234567), "1,234,567");
    EXPECT_EQ(daily::groupedNumber(100000), "100,000");
}

TEST(DailyBoardOfADay, TimeAndTargetComeFromTheDateAlone) {
    const daily::DailyBoard a = daily::dailyBoard(day("2027-01-03"));
    const daily::DailyBoard again = daily::dailyBoard(day("2027-01-03"));
    EXPECT_EQ(a.seed, again.seed);
    EXPECT_EQ(a.target, again.target);
    EXPECT_EQ(a.gameTime, again.gameTime);
    // Over a year the days differ, and every one stays a fair play: 75 to 105 s, a target in
    // steps of 50 that asks 18 to 26 points a second.
    std::vector<std::uint64_t> seeds;
    for (std::int32_t d = a.day; d < a.day + 366; ++d) {
        const daily::DailyBoard b = daily::dailyBoard(d);
        const float seconds = b.gameTime + PlaySession::kExtraTime;
        EXPECT_TRUE(seconds == 75.0f || seconds == 90.0f || seconds == 105.0f) << seconds;
        EXPECT_EQ(b.target % 50, 0);
        EXPECT_GE(b.target, 18 * seconds - 25);
        EXPECT_LE(b.target, 26 * seconds + 25);
        seeds.push_back(b.seed);
    }
    std::sort(seeds.begin(), seeds.end());
    EXPECT_EQ(std::adjacent_find(seeds.begin(), seeds.end()), seeds.end());
}

// The real title, map and play scenes, with the day fixed as --today fixes it and the share
// text caught where the front would print it.
class DailyPlay : public ::testing::Test {
protected:
    explicit DailyPlay(std::uint64_t seed = 0x5eedULL)
        : run(rt::HeadlessOptions{.engine = {.seed = seed}}) {}

    void SetUp() override {
        shared().clear();
        game::context().todayOverride = today;
        game::context().shareText = [](std::string_view text, bool) {
            shared().emplace_back(text);
        };
        run.engine().prefs().setInt(Timer::FT, 1);
        scenes::registerHomeScene(run.world());
        scenes::registerMapsScene(run.world());
        scenes::registerPlayScene(run.world());
        scenes::registerTitleStartScene(run.world());
    }

    static std::vector<std::string>& shared() {
        static std::vector<std::string> texts;
        return texts;
    }

    // From the title's "daily" button to the board dealt.
    void openFromTitle() {
        run.open(scenes::kTitleStartScene);
        ASSERT_TRUE(j.waitForScene(scenes::kHomeScene, 1.0));
        run.step(2);
        ASSERT_TRUE(j.tap("daily"));
        ASSERT_TRUE(j.waitForScene(scenes::kPlayScene, 1.0));
        run.step(2);
    }

    // Runs the countdown out with the score at `score`.
    void finishWith(std::int32_t score) {
        game::play().setScore(score);
        game::play().setSecondsLeft(0.05f);
        ASSERT_TRUE(j.stepUntil([] { return game::play().state() >= PlaySession::kLost; }, 1.0));
        run.step(2);
    }

    rt::PreferenceStore& prefs() { return run.engine().prefs(); }

    std::int32_t today = day("2027-01-03");
    TestRunner run;
    Journey j{run};
};

TEST_F(DailyPlay, TitleButtonOpensTheDaysBoardWithItsTargetAndTime) {
    openFromTitle();
    const daily::DailyBoard board = daily::dailyBoard(today);
    ASSERT_TRUE(game::play().daily());
    EXPECT_EQ(game::play().record()->Level, 0);
    EXPECT_EQ(game::play().target(), board.target);
    EXPECT_FLOAT_EQ(game::play().allowance(), board.gameTime + PlaySession::kExtraTime);
    const rt::SceneObject* levelValue = run.world().find("HudBar")->findChild("Value");
    ASSERT_NE(levelValue, nullptr);
    EXPECT_EQ(levelValue->get<rt::Text>()->text(), "Daily");
}

TEST_F(DailyPlay, MapButtonOpensItToo) {
    run.open(scenes::kTitleStartScene);
    ASSERT_TRUE(j.waitForScene(scenes::kHomeScene, 1.0));
    run.world().openScene(scenes::kMapsScene);
    ASSERT_TRUE(j.waitForScene(scenes::kMapsScene, 1.0));
    run.step(2);
    ASSERT_TRUE(j.tap("daily"));
    ASSERT_TRUE(j.waitForScene(scenes::kPlayScene, 1.0));
    EXPECT_TRUE(game::play().daily());
}

// The deal depends on the day, not on the launch's seed; a retry deals the same board again.
TEST(DailyDeal, SameDateSameBoardWhateverTheLaunchSeedAndOnRetry) {
    const auto boardOf = [](std::uint64_t launchSeed, std::int32_t d, bool retry) {
        TestRunner run(rt::HeadlessOptions{.engine = {.seed = launchSeed}});
        game::context().todayOverride = d;
        run.engine().prefs().setInt(Timer::FT, 1);
        scenes::registerPlayScene(run.world());
        scenes::registerDailyStartScene(run.world());
        run.open(scenes::kDailyStartScene);
        run.step(3);
        if (retry) {
            run.stepSeconds(3.0); // the refills draw from the generator meanwhile
            game::play().again();
            run.world().openScene(scenes::kPlayScene);
            run.step(3);
        }
        return BoardReport::boardText();
    };
    const std::int32_t jan3 = day("2027-01-03");
    const std::string first = boardOf(1, jan3, false);
    ASSERT_EQ(first.size(), 7u * 25u) << first;
    EXPECT_EQ(boardOf(987654321, jan3, false), first);
    EXPECT_EQ(boardOf(5, jan3, true), first);
    EXPECT_NE(boardOf(1, jan3 + 1, false), first);
}

TEST_F(DailyPlay, ResultKeepsDaysBestAndStreakAndLeavesTheLevelsAlone) {
    LevelRecords::defaultMap();
    openFromTitle();
    const std::int32_t target = game::play().target();
    finishWith(target + Timer::THREE_STAR_MARGIN + 20);
    ASSERT_EQ(game::play().state(), PlaySession::kWon);
    EXPECT_EQ(prefs().getInt("DailyStreak"), 1);
    EXPECT_EQ(prefs().getInt("DailyBestScore"), target + Timer::THREE_STAR_MARGIN + 20);
    EXPECT_EQ(prefs().getInt("DailyBestStars"), 3);
    EXPECT_EQ(prefs().getInt("DailyLastDay"), today);
    EXPECT_EQ(prefs().getInt("Stars1"), 0);
    EXPECT_EQ(prefs().getString("Locked2"), "0");
    EXPECT_FALSE(prefs().hasKey("Level0"));
    EXPECT_TRUE(rt::PreferenceStore(prefs().path()).hasKey("DailyBestScore")) << "saved";
    ASSERT_EQ(shared().size(), 1u);
    EXPECT_EQ(shared()[0], daily::shareText(today, target + Timer::THREE_STAR_MARGIN + 20, 3, 1));
    // The win panel has no "next"; its strip tells the day, best and streak, and shares again.
    EXPECT_EQ(run.world().find("next"), nullptr);
    const rt::SceneObject* strip = run.world().find("WinPanel")->findChild("DailyStrip");
    ASSERT_TRUE(strip != nullptr && strip->activeInHierarchy());
    EXPECT_EQ(strip->findChild("DailyLine")->get<rt::Text>()->text(), "Daily 2027-01-03");
    EXPECT_EQ(strip->findChild("DailyDetail")->get<rt::Text>()->text(),
              "best " + daily::groupedNumber(target + Timer::THREE_STAR_MARGIN + 20) +
                  " · streak 1");
    run.stepSeconds(4.0);
    j.closeAd();
    ASSERT_TRUE(j.tap("share"));
    run.step(2);
    ASSERT_EQ(shared().size(), 2u);
    EXPECT_EQ(shared()[1], shared()[0]);

    // A worse try the same day keeps the best and the streak; the lose panel shows the strip.
    ASSERT_TRUE(j.tap("retry"));
    ASSERT_TRUE(j.stepUntil([] { return game::play().state() == PlaySession::kPlaying; }, 1.0));
    finishWith(10);
    ASSERT_EQ(game::play().state(), PlaySession::kLost);
    EXPECT_EQ(prefs().getInt("DailyStreak"), 1);
    EXPECT_EQ(prefs().getInt("DailyBestScore"), target + Timer::THREE_STAR_MARGIN + 20);
    EXPECT_EQ(shared().back(), shared()[0]);
    EXPECT_TRUE(run.world().find("LosePanel")->findChild("DailyStrip")->activeInHierarchy());
}

TEST_F(DailyPlay, LevelResultsShowNoStripAndAStoreWithoutDailyKeysStartsAtZero) {
    EXPECT_EQ(daily::storedStreak().length, 0);
    EXPECT_FALSE(daily::storedStreak().played);
    EXPECT_EQ(daily::storedBest(today).score, 0);
    LevelRecords::defaultMap();
    scenes::registerLevelStartScene(run.world(), 1);
    run.open(scenes::kLevelStartScene);
    run.step(3);
    ASSERT_FALSE(game::play().daily());
    finishWith(10);
    EXPECT_FALSE(run.world().find("LosePanel")->findChild("DailyStrip")->activeInHierarchy());
    EXPECT_FALSE(prefs().hasKey("DailyStreak"));
    EXPECT_TRUE(shared().empty());
}

// A best from another day is not today's: the first play of a new day starts the best again.
TEST_F(DailyPlay, YesterdaysBestIsNotTodays) {
    daily::recordPlay(today - 1, 5000, 3);
    EXPECT_EQ(daily::storedBest(today).score, 0);
    EXPECT_EQ(daily::recordPlay(today, 1200, 1).score, 1200);
    EXPECT_EQ(daily::storedStreak().length, 2);
}

} // namespace
