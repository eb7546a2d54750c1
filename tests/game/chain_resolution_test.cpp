// Released chains: the chain-length rule with its points and powers, the timed clearing, the
// settle and refill, and the board lock around them.
#include "ChainPlay.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

const std::array<std::string, 7> kStripes = {
    "0 1 2 3 4 5 0", //
    "1 2 3 4 5 0 1", //
    "2 3 4 5 0 1 2", //
    "3 4 5 0 1 2 3", //
    "4 5 0 1 2 3 4", //
    "5 0 1 2 3 4 5", //
    "0 0 0 0 0 0 0", // row 0
};

} // namespace

TEST(ChainResolution, AChainOfThreeScoresTenEachAndTheBoardRefills) {
    ChainPlay play;
    play.setBoard(kStripes);
    play.drag({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_TRUE(play.controller().isProcess);
    ASSERT_TRUE(play.settle());
    EXPECT_EQ(play.score(), 30);
    EXPECT_EQ(play.boardFault(false), "");
}
