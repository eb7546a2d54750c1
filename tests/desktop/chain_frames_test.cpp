// Drawn chains and power-fruit cascades, rendered to PNG for a person to look at (build/chain-*.png
// and build/replay-*.png, or the folder ORCHARD_FRAMES names).
#include "ChainPlay.h"
#include "FrameFolder.h"
#include "ReplayedLevel.h"
#include "chain/ChainBadge.h"
#include "effects/EffectSpawner.h"
#include "play/PlayStart.h"
#include "play/Timer.h"
#include "runtime/AssetFiles.h"
#include "runtime/Replay.h"
#include "runtime/Widgets.h"
#include "sdl/FrameCapture.h"
#include "session/Context.h"

#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <vector>

using namespace testing_support;

namespace {

const auto loadPictures = [](rt::Engine& e) { rt::loadAssetFiles(e, ORCHARD_ASSET_DIR); };

} // namespace

TEST(ChainFrames, ADrawnChainAndACascade) {
    ChainPlay play(1, 0x5eedULL, loadPictures);
    play.setBoard({"0 1 2 3 4 5 0",  //
                   "1 2 3 4 5 0 1",  //
                   "2 3 4x 5 0 1 2", //
                   "3 4 5 4 4 2 3",  //
                   "4 4 0 1 4r 3 4", //
                   "5 0 4 4 2 3 5",  //
                   "0 0 0 0 0 0 0"});
    // A power made elsewhere carries its decorations.
    for (const Cell c : {Cell{2, 4}, Cell{4, 2}}) {
        game::context().parts.effects->SpawnEffectPower(play.fruit(c).power, *play.at(c));
    }
    play.drag({{0, 2}, {1, 2}, {2, 1}, {3, 1}, {3, 3}, {4, 3}, {4, 2}}, false);
    play.run.step(10);
    rt::sdl::FrameCapture capture(play.run.engine(), ORCHARD_ASSET_DIR);
    EXPECT_TRUE(capture.save(framePath("chain-drawn.png")));

    // Released, the chain clears up to the row power at its end, which fires along its row.
    play.run.release();
    play.run.stepSeconds(0.45);
    EXPECT_TRUE(capture.save(framePath("chain-cascade.png")));
    EXPECT_TRUE(play.settle());
    EXPECT_EQ(play.boardFault(false), "");
    EXPECT_GT(play.score(), 0);
}

// The recorded wild-fruit cascade (tests/fixtures/wild-cascade.replay), with its pictures: the
// chain of nine just before it is released, and the wild fruit's clear under way.
TEST(ChainFrames, TheRecordedCascade) {
    const std::optional<rt::Replay> replay =
        rt::readReplay(ORCHARD_SOURCE_DIR "/tests/fixtures/wild-cascade.replay");
    ASSERT_TRUE(replay.has_value());
    TestRunner run(replayOptions(*replay));
    loadPictures(run.engine());
    openReplayedLevel(run, *replay);
    rt::sdl::FrameCapture capture(run.engine(), ORCHARD_ASSET_DIR);
    struct Shot {
        std::size_t frame;
        const char* file;
    };
    const Shot shots[] = {{182, "replay-chain.png"}, {446, "replay-cascade.png"}};
    std::size_t next = 0;
    for (std::size_t i = 0; i < replay->frames.size(); ++i) {
        run.playFrame(replay->frames[i]);
        if (next < std::size(shots) && i == shots[next].frame) {
            EXPECT_TRUE(capture.save(framePath(shots[next].file)));
            ++next;
        }
    }
    EXPECT_EQ(next, std::size(shots));
    EXPECT_EQ(game::play().score(), 960);
}

// The same recording on the design screen, 720 x 1280 where it was recorded at 648 x 1152: the
// same shape, so the same chains land and score the same, and the pictures are at the game's
// own size.
TEST(ChainFrames, TheRecordedCascadeOnTheDesignScreen) {
    const std::optional<rt::Replay> recorded =
        rt::readReplay(ORCHARD_SOURCE_DIR "/tests/fixtures/wild-cascade.replay");
    ASSERT_TRUE(recorded.has_value());
    const rt::Replay replay = replayScaledTo(*recorded, 720);
    ASSERT_EQ(replay.header.screenHeight, 1280);
    TestRunner run(replayOptions(replay));
    loadPictures(run.engine());
    openReplayedLevel(run, replay);
    rt::sdl::FrameCapture capture(run.engine(), ORCHARD_ASSET_DIR);
    for (std::size_t i = 0; i < replay.frames.size(); ++i) {
        run.playFrame(replay.frames[i]);
        if (i == 182) {
            EXPECT_EQ(game::context().parts.chain->chainFruits.size(), 9u);
            EXPECT_TRUE(capture.save(framePath("replay-720x1280-chain.png")));
        } else if (i == 446) {
            EXPECT_TRUE(capture.save(framePath("replay-720x1280-cascade.png")));
        }
    }
    EXPECT_EQ(game::play().score(), 960);
}

// A chain of five being drawn on level 1, with its badge beside the last fruit: its length and
// the points its release scores, and no power icon below six fruits.
TEST(ChainFrames, AChainOfFiveWithItsBadge) {
    ChainPlay play(ChainPlay::OwnRecord{}, 1, 0x5eedULL, loadPictures);
    const std::vector<Cell> chain = {{0, 2}, {1, 2}, {2, 1}, {3, 1}, {4, 2}};
    for (const Cell c : chain) {
        play.setCell(c, 1);
    }
    play.drag(chain, false);
    play.run.step(10);
    const ChainBadge& badge = *play.run.world().find("ChainBadgeHolder")->get<ChainBadge>();
    ASSERT_TRUE(badge.showing());
    EXPECT_EQ(badge.Length->text(), "5");
    EXPECT_FALSE(badge.PowerIcon->activeSelf());
    rt::sdl::FrameCapture capture(play.run.engine(), ORCHARD_ASSET_DIR);
    EXPECT_TRUE(capture.save(framePath("chain-badge.png")));
}
