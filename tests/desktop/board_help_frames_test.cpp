// The help a stuck player gets, rendered to PNG for a person to look at (build/help-*.png, or
// the folder ORCHARD_FRAMES names): a board with no move before, during and after its shuffle,
// the hint pulsing the best chain, the HUD's goal and warning, the tutorial, the lose panel, the
// praise and the score's count-up, all on level 1's own record.
#include "ChainPlay.h"
#include "FrameFolder.h"
#include "board/BoardShuffle.h"
#include "chain/ChainHint.h"
#include "effects/ClearFeedback.h"
#include "effects/EffectSpawner.h"
#include "hud/ScoreCount.h"
#include "runtime/AssetFiles.h"
#include "sdl/FrameCapture.h"
#include "session/Context.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;

namespace {

const auto loadPictures = [](rt::Engine& e) { rt::loadAssetFiles(e, ORCHARD_ASSET_DIR); };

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
    ChainPlay play(ChainPlay::OwnRecord{}, 1, 0x5eedULL, loadPictures);
    game::context().parts.timer->Pause();
    play.setBoard(kNoMove);
    play.run.step();
    rt::sdl::FrameCapture capture(play.run.engine(), ORCHARD_ASSET_DIR);
    game::context().parts.timer->Resume();
    play.run.step(2);
    const auto& shuffle = *play.controller().object().get<BoardShuffle>();
    ASSERT_EQ(shuffle.shuffles(), 1);
    play.run.stepSeconds(BoardShuffle::GLIDE_TIME * 0.5);
    EXPECT_TRUE(capture.save(framePath("help-shuffle-gliding.png")));
    ASSERT_TRUE(play.settle());
    EXPECT_TRUE(capture.save(framePath("help-shuffle-after.png")));

    play.setBoard({"2 3 2 3 2 3 2",  //
                   "0 1 0 1 0 1 0",  //
                   "2 3 2 3 5 3 2",  //
                   "0 1 0 5 0 1 0",  //
                   "2 5 2 3 5 3 2",  //
                   "0 5 0 1 0 5r 0", //
                   "2 3 5 3 5 3 2"});
    play.run.stepSeconds(ChainHint::IDLE_TIME + ChainHint::PULSE_PERIOD * 0.5);
    ASSERT_TRUE(play.controller().object().get<ChainHint>()->showing());
    EXPECT_TRUE(capture.save(framePath("help-hint.png")));
}

// The HUD's goal past the target, and the low-time warning under it.
TEST(BoardHelpFrames, TheGoalBarAndTheSecondsLeft) {
    ChainPlay play(ChainPlay::OwnRecord{}, 1, 0x5eedULL, loadPictures);
    rt::sdl::FrameCapture capture(play.run.engine(), ORCHARD_ASSET_DIR);
    game::play().setScore(game::play().target() + 900);
    game::context()
        .parts.effects->SetTextScore(); // the HUD shows it, as after the chains that made it
    play.run.stepSeconds(1.0);
    EXPECT_TRUE(capture.save(framePath("help-hud-goal.png")));
    game::play().setSecondsLeft(8.5f);
    play.run.stepSeconds(0.3);
    EXPECT_TRUE(capture.save(framePath("help-hud-warning.png")));
}

// The lose panel with its score and shortfall, and the tutorial's rules.
TEST(BoardHelpFrames, TheLosePanelAndTheTutorial) {
    ChainPlay play(ChainPlay::OwnRecord{.firstPlay = true}, 1, 0x5eedULL, loadPictures);
    rt::sdl::FrameCapture capture(play.run.engine(), ORCHARD_ASSET_DIR);
    ASSERT_TRUE(game::context().parts.timer->TutorialUI->activeInHierarchy());
    play.run.stepSeconds(1.0);
    EXPECT_TRUE(capture.save(framePath("help-tutorial.png")));
    game::context().parts.timer->HideTutorial();
    game::play().setScore(640);
    game::context().parts.effects->SetTextScore();
    game::play().setSecondsLeft(0.05f);
    play.run.stepSeconds(0.8);
    ASSERT_EQ(game::play().state(), PlaySession::kLost);
    EXPECT_TRUE(capture.save(framePath("help-lose.png")));
}

// A chain of nine praised as it clears.
TEST(BoardHelpFrames, ThePraiseForALongChain) {
    ChainPlay play(ChainPlay::OwnRecord{}, 1, 0x5eedULL, loadPictures);
    rt::sdl::FrameCapture capture(play.run.engine(), ORCHARD_ASSET_DIR);
    play.setBoard(boardOfOneKind(2));
    play.drag({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {6, 1}, {5, 1}});
    play.run.stepSeconds(0.3);
    EXPECT_TRUE(capture.save(framePath("help-praise.png")));
}

// The HUD's top bar as the score box counts up to a chain's points: before the count, a tenth and
// two tenths of a second in, and at its end, stacked in one picture.
TEST(BoardHelpFrames, TheScoreBoxCountingUp) {
    ChainPlay play(ChainPlay::OwnRecord{}, 1, 0x5eedULL, loadPictures);
    rt::sdl::FrameCapture capture(play.run.engine(), ORCHARD_ASSET_DIR);
    game::play().setScore(1240);
    game::context().parts.effects->SetTextScore();
    play.run.stepSeconds(ScoreCount::COUNT_TIME + 0.1);
    ASSERT_EQ(game::context().parts.effects->ScoreText->text(), "1240");
    const ScoreCount& count = *game::context().parts.effects->ScoreCounter;
    constexpr int kBarRows = 124;
    constexpr int kMoments = 4;
    capture.render(); // sizes the surface
    const int width = capture.surface()->w;
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> strip(
        SDL_CreateRGBSurfaceWithFormat(0, width, kBarRows * kMoments, 32, SDL_PIXELFORMAT_RGBA32),
        &SDL_FreeSurface);
    ASSERT_NE(strip, nullptr);
    auto keep = [&](int moment) {
        capture.render();
        SDL_Rect from{0, 0, width, kBarRows};
        SDL_Rect to{0, kBarRows * moment, width, kBarRows};
        SDL_BlitSurface(capture.surface(), &from, strip.get(), &to);
    };
    keep(0);
    play.setBoard(boardOfOneKind(1));
    play.drag({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {6, 1}});
    for (int frame = 0; frame < 120 && !count.counting(); ++frame) {
        play.run.step();
    }
    ASSERT_TRUE(count.counting());
    play.run.stepSeconds(0.1 - play.run.stepSeconds());
    keep(1);
    const std::int32_t tenth = count.shown();
    play.run.stepSeconds(0.1);
    keep(2);
    EXPECT_GT(count.shown(), tenth);
    EXPECT_LT(count.shown(), play.score());
    play.run.stepSeconds(ScoreCount::COUNT_TIME);
    keep(3);
    EXPECT_EQ(count.shown(), play.score());
    EXPECT_EQ(IMG_SavePNG(strip.get(), framePath("feedback-score-counting.png").c_str()), 0);
}
