// A bot's play of a real level through the pointer: it wins level 1, it draws what it meant to,
// and its recorded replay plays back to the same score.
#include "TempDir.h"
#include "balance/BalanceRun.h"
#include "balance/BotPlay.h"
#include "headless/HeadlessRunner.h"
#include "play/PlayStart.h"
#include "play/Timer.h"
#include "runtime/Replay.h"
#include "scenes/PlayScene.h"
#include "session/Context.h"

#include <gtest/gtest.h>

namespace balance {
namespace {

PlayRequest levelOne(const char* profile, const testing_support::TempDir& dir) {
    return {.level = 1,
            .profile = *profileNamed(profile),
            .dealSeed = dealSeed(1, 1, 0),
            .botSeed = botSeed(dealSeed(1, 1, 0), 2),
            .scratch = dir.file("scratch"),
            .replayFile = {}};
}

TEST(BotPlay, TheExpertWinsLevelOneWithThreeStarsDrawingExactlyItsChains) {
    rt::setLogEcho(false);
    testing_support::TempDir dir("orchard-balance-test");
    const PlayResult r = playLevel(levelOne("expert", dir));
    EXPECT_TRUE(r.finished);
    EXPECT_TRUE(r.won);
    EXPECT_EQ(r.stars, 3);
    EXPECT_EQ(r.target, 1500);
    // The level's 61 s, the extra minute every play gets and the second before the bar moves,
    // read on the play's first frame.
    EXPECT_NEAR(r.seconds, 122.0, 0.05);
    EXPECT_GT(r.chains, 20);
    EXPECT_EQ(r.slips, 0);
}

TEST(BotPlay, ThePlayRecordedAsAReplayPlaysBackToTheSameResult) {
    rt::setLogEcho(false);
    testing_support::TempDir dir("orchard-balance-test");
    PlayRequest request = levelOne("casual", dir);
    request.replayFile = dir.file("play.replay");
    const PlayResult played = playLevel(request);
    ASSERT_TRUE(played.finished);

    const std::optional<rt::Replay> replay = rt::readReplay(request.replayFile);
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->header.level, 1);
    rt::HeadlessRunner again(
        {.engine = {.prefsFile = dir.file("again.json"), .seed = replay->header.seed}});
    again.engine().prefs().setInt(Timer::FT, replay->header.firstTimeFlag);
    scenes::registerPlayScene(again.world());
    scenes::registerLevelStartScene(again.world(), replay->header.level);
    again.open(scenes::kLevelStartScene);
    again.play(*replay);
    EXPECT_EQ(game::play().score(), played.score);
    EXPECT_EQ(game::play().state(), played.won ? PlaySession::kWon : PlaySession::kLost);
}

} // namespace
} // namespace balance
