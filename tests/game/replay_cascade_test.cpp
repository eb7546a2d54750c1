// A play recorded in the desktop window (tools/replay/chain_bot.py under Xvfb): a chain of nine
// leaves a wild fruit, and the next chain starts on it, so the wild fruit clears every fruit of
// the chain's kind. Played back headless it must reach the same boards and the same score.
#include "ReplayedLevel.h"
#include "TestWorld.h"
#include "play/BoardReport.h"
#include "play/PlayStart.h"
#include "play/Timer.h"
#include "runtime/Replay.h"
#include "scenes/PlayScene.h"
#include "session/Context.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

using namespace testing_support;

TEST(ReplayCascade, TheRecordedWildFruitCascadePlaysBackToItsScore) {
    const std::optional<rt::Replay> replay =
        rt::readReplay(ORCHARD_SOURCE_DIR "/tests/fixtures/wild-cascade.replay");
    ASSERT_TRUE(replay.has_value());
    TestRunner run(replayOptions(*replay));
    openReplayedLevel(run, *replay);
    EXPECT_EQ(run.play(*replay), static_cast<long>(replay->frames.size()));

    // 9 fruits at 70, then a chain of 5 at 30 whose wild fruit takes 6 more of the kind.
    EXPECT_EQ(game::play().score(), 9 * 70 + 11 * 30);
    EXPECT_EQ(game::play().state(), PlaySession::kPlaying);
    const auto fires = std::count_if(run.audio().begin(), run.audio().end(), [](const auto& c) {
        return c.clip != nullptr && c.clip->name == "fire";
    });
    EXPECT_EQ(fires, 1);
    const auto made = std::count_if(run.audio().begin(), run.audio().end(), [](const auto& c) {
        return c.clip != nullptr && c.clip->name == "power_created";
    });
    EXPECT_EQ(made, 1);
    EXPECT_EQ(BoardReport::boardText().find(".."), std::string::npos);
}
