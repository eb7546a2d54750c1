// A recorded fault: a hold with no press before it, a release, and the same again, on one fruit
// of the board's last column. The held fruit once joined a chain without a press, stayed in the
// chain past a release that cleared nothing, and joined it a second time; cleared twice, it was
// refilled into two cells of its column, the second one past the column's end (a corrupted
// board, a double free). A hold without its press must start nothing: the board stays as dealt.
#include "ReplayedLevel.h"
#include "TestWorld.h"
#include "play/BoardReport.h"
#include "play/PlayStart.h"
#include "runtime/Replay.h"
#include "session/Context.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace testing_support;

TEST(HoldWithoutPress, DrawsNothingAndLeavesTheBoardWhole) {
    const std::optional<rt::Replay> replay =
        rt::readReplay(ORCHARD_SOURCE_DIR "/tests/fixtures/hold-without-press.replay");
    ASSERT_TRUE(replay.has_value());
    TestRunner run(replayOptions(*replay));
    openReplayedLevel(run, *replay);
    // The quiet frames before the first hold: the board as dealt, at rest.
    constexpr long kQuiet = 150;
    EXPECT_EQ(run.play(*replay, kQuiet), kQuiet);
    const std::string dealt = BoardReport::boardText();

    rt::Replay rest = *replay;
    rest.frames.erase(rest.frames.begin(), rest.frames.begin() + kQuiet);
    EXPECT_EQ(run.play(rest), static_cast<long>(rest.frames.size()));
    EXPECT_EQ(BoardReport::boardText(), dealt);
    EXPECT_EQ(game::play().score(), 0);
    EXPECT_FALSE(run.log().contains("no free cell"));
}
