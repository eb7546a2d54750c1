// The help a stuck player gets, rendered to PNG for a person to look at (build/help-*.png): a
// board with no move before, during and after its shuffle, and the hint pulsing the best chain.
#include "ChainPlay.h"
#include "board/BoardShuffle.h"
#include "chain/ChainHint.h"
#include "effects/ClearFeedback.h"
#include "runtime/sdl/FrameCapture.h"
#include "runtime/sdl/SdlAssets.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

const auto loadPictures = [](rt::Engine& e) { rt::sdl::loadAssetFiles(e, ORCHARD_ASSET_DIR); };

std::string outPath(const char* name) {
    return (std::filesystem::path(ORCHARD_BINARY_DIR) / name).string();
}

// Four kinds, no two neighbours alike: no move anywhere.
const std::array<std::string, 7> kNoMove = {"2 3 2 3 2 3 2", //
                                            "0 1 0 1 0 1 0", //
                                            "2 3 2 3 2 3 2", //
                                            "0 1 0 1 0 1 0", //
                                            "2 3 2 3 2 3 2", //
                                            "0 1 0 1 0 1 0", //
                                            "2 3 2 3 2 3 2"};

} // namespace

TEST(BoardHelpFrames, AShuffleAndAHint) {
    ChainPlay play(1, 0x5eedULL, loadPictures);
    Timer::get->Pause();
    play.setBoard(kNoMove);
    play.run.step();
    rt::sdl::FrameCapture capture(play.run.engine(), ORCHARD_ASSET_DIR);
    Timer::get->Resume();
    play.run.step(2);
    const auto& shuffle = *play.controller().object().get<BoardShuffle>();
    ASSERT_EQ(shuffle.shuffles(), 1);
    play.run.stepSeconds(BoardShuffle::GLIDE_TIME * 0.5);
    EXPECT_TRUE(capture.save(outPath("help-shuffle-gliding.png")));
    ASSERT_TRUE(play.settle());
    EXPECT_TRUE(capture.save(outPath("help-shuffle-after.png")));

    play.setBoard({"2 3 2 3 2 3 2",  //
                   "0 1 0 1 0 1 0",  //
                   "2 3 2 3 5 3 2",  //
                   "0 1 0 5 0 1 0",  //
                   "2 5 2 3 5 3 2",  //
                   "0 5 0 1 0 5r 0", //
                   "2 3 5 3 5 3 2"});
    play.run.stepSeconds(ChainHint::IDLE_TIME + ChainHint::PULSE_PERIOD * 0.5);
    ASSERT_TRUE(play.controller().object().get<ChainHint>()->showing());
    EXPECT_TRUE(capture.save(outPath("help-hint.png")));
}

// The HUD's goal past the target, and the low-time warning under it.
TEST(BoardHelpFrames, TheGoalBarAndTheSecondsLeft) {
    ChainPlay play(1, 0x5eedULL, loadPictures);
    rt::sdl::FrameCapture capture(play.run.engine(), ORCHARD_ASSET_DIR);
    PlayerInfo::Info.Score = PlayerInfo::TargetScore + 900;
    play.run.stepSeconds(1.0);
    EXPECT_TRUE(capture.save(outPath("help-hud-goal.png")));
    Timer::time = 8.5f;
    play.run.stepSeconds(0.3);
    EXPECT_TRUE(capture.save(outPath("help-hud-warning.png")));
}

// The lose panel with its score and shortfall, and the tutorial's rules.
TEST(BoardHelpFrames, TheLosePanelAndTheTutorial) {
    ChainPlay play(1, 0x5eedULL, loadPictures);
    rt::sdl::FrameCapture capture(play.run.engine(), ORCHARD_ASSET_DIR);
    Timer::get->TutorialUI->setActive(true);
    play.run.stepSeconds(1.0);
    EXPECT_TRUE(capture.save(outPath("help-tutorial.png")));
    Timer::get->HideTutorial();
    PlayerInfo::Info.Score = 640;
    Timer::time = 0.05f;
    play.run.stepSeconds(0.8);
    ASSERT_EQ(Timer::GameState, Timer::STATE_LOST);
    EXPECT_TRUE(capture.save(outPath("help-lose.png")));
}

// A chain of nine praised as it clears.
TEST(BoardHelpFrames, ThePraiseForALongChain) {
    ChainPlay play(1, 0x5eedULL, loadPictures);
    rt::sdl::FrameCapture capture(play.run.engine(), ORCHARD_ASSET_DIR);
    play.setBoard(boardOfOneKind(2));
    play.drag({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {6, 1}, {5, 1}});
    play.run.stepSeconds(0.3);
    EXPECT_TRUE(capture.save(outPath("help-praise.png")));
}
