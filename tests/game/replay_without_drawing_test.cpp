// A headless run that draws nothing builds no draw list, and plays exactly as one that does: the
// same boards, score and state at every settle of a recorded play.
#include "ReplayedLevel.h"
#include "TestWorld.h"
#include "play/BoardReport.h"
#include "play/PlayStart.h"
#include "play/Timer.h"
#include "runtime/Replay.h"
#include "session/Context.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace testing_support;

namespace {

struct Outcome {
    long frames = 0;
    std::int32_t score = 0;
    std::int32_t state = 0;
    std::string board;
    std::size_t lastDrawItems = 0;
};

Outcome playRecorded(const rt::Replay& replay, bool buildsDrawList) {
    rt::HeadlessOptions options = replayOptions(replay);
    options.buildsDrawList = buildsDrawList;
    TestRunner run(options);
    openReplayedLevel(run, replay);
    Outcome o;
    o.frames = run.play(replay);
    o.score = game::play().score();
    o.state = game::play().state();
    o.board = BoardReport::boardText();
    o.lastDrawItems = run.drawList().items().size();
    return o;
}

} // namespace

TEST(ReplayWithoutDrawing, PlaysTheSameAsADrawnRunAndBuildsNoDrawList) {
    const std::optional<rt::Replay> replay =
        rt::readReplay(ORCHARD_SOURCE_DIR "/tests/fixtures/wild-cascade.replay");
    ASSERT_TRUE(replay.has_value());
    const Outcome drawn = playRecorded(*replay, true);
    const Outcome undrawn = playRecorded(*replay, false);
    ASSERT_GT(drawn.lastDrawItems, 0u);
    EXPECT_EQ(undrawn.lastDrawItems, 0u);
    EXPECT_EQ(undrawn.frames, drawn.frames);
    EXPECT_EQ(undrawn.score, drawn.score);
    EXPECT_EQ(undrawn.state, drawn.state);
    EXPECT_EQ(undrawn.board, drawn.board);
}
