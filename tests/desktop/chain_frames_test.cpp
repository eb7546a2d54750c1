// A drawn chain and a power-fruit cascade, rendered to PNG for a person to look at
// (build/chain-drawn.png, build/chain-cascade.png).
#include "ChainPlay.h"
#include "effects/EffectSpawner.h"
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
        EffectSpawner::Spawn->SpawnEffectPower(play.fruit(c).FruitPower, *play.at(c));
    }
    play.drag({{0, 2}, {1, 2}, {2, 1}, {3, 1}, {3, 3}, {4, 3}, {4, 2}}, false);
    play.run.step(10);
    rt::sdl::FrameCapture capture(play.run.engine(), ORCHARD_ASSET_DIR);
    EXPECT_TRUE(capture.save(outPath("chain-drawn.png")));
}
