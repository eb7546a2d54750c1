// A quick drag on a slow device: the pointer is sampled once a frame, and the fruits its path
// crossed between two samples join (or back out) in order, so one drag builds one chain at 15,
// 30 and 60 frames a second.
#include "ChainPlay.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// A drag from waypoint to waypoint in straight legs; each leg takes this many frames at 15 fps
// (four times as many at 60), so the bends fall on a sample at every rate.
struct Drag {
    std::vector<Cell> waypoints;
    int framesPerLegAt15;
};

// Presses on the first waypoint, then one pointer sample a frame along the legs. With
// `liftAtEnd`, the finger lifts in the frame that reaches the last waypoint.
void dragAt(ChainPlay& play, const Drag& d, int fps, bool liftAtEnd) {
    const double frame = 1.0 / fps;
    const int perLeg = d.framesPerLegAt15 * fps / 15;
    play.run.pressWorld(play.world(d.waypoints.front()));
    play.run.stepWith(frame);
    for (std::size_t leg = 0; leg + 1 < d.waypoints.size(); ++leg) {
        const rt::Vec2 a = play.world(d.waypoints[leg]);
        const rt::Vec2 b = play.world(d.waypoints[leg + 1]);
        for (int k = 1; k <= perLeg; ++k) {
            play.run.moveWorld(a + (b - a) * (static_cast<float>(k) / perLeg));
            if (liftAtEnd && leg + 2 == d.waypoints.size() && k == perLeg) {
                play.run.release();
            }
            play.run.stepWith(frame);
        }
    }
}

constexpr int kRates[] = {15, 30, 60};

} // namespace

TEST(ChainPath, ADragBuildsTheSameChainAtEveryFrameRate) {
    struct Case {
        const char* what;
        std::array<std::string, 7> board;
        Drag drag;
        std::vector<Cell> chain;
    };
    const std::array<std::string, 7> kindRule = {"1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1",
                                                 "0 0 0 1 0 0 0", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1",
                                                 "1 1 1 1 1 1 1"};
    const Case cases[] = {
        {"six fruits in a fifth of a second",
         boardOfOneKind(0),
         {{{0, 3}, {5, 3}}, 3},
         {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}}},
        {"bent, along a row, up a column and on a diagonal",
         boardOfOneKind(0),
         {{{0, 0}, {3, 0}, {3, 2}, {5, 4}}, 2},
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {4, 3}, {5, 4}}},
        {"a fruit of another kind on the way ends the chain",
         kindRule,
         {{{0, 3}, {6, 3}}, 3},
         {{0, 3}, {1, 3}, {2, 3}}},
        {"sliding back over the chain backs it out fruit by fruit",
         boardOfOneKind(0),
         {{{0, 3}, {4, 3}, {2, 3}}, 2},
         {{0, 3}, {1, 3}, {2, 3}}},
    };
    for (const Case& c : cases) {
        for (const int fps : kRates) {
            ChainPlay play;
            play.setBoard(c.board);
            dragAt(play, c.drag, fps, false);
            EXPECT_EQ(play.chainCells(), c.chain) << c.what << " at " << fps << " fps";
            EXPECT_EQ(play.controller().chainLines.size(), c.chain.size() - 1)
                << c.what << " at " << fps << " fps";
        }
    }
}

TEST(ChainPath, TheStretchUpToWhereTheFingerLiftsCounts) {
    // At 15 fps the last sample before the lift is two fruits short of the end.
    const Drag drag{{{0, 3}, {5, 3}}, 3};
    for (const int fps : kRates) {
        ChainPlay play;
        play.setBoard(boardOfOneKind(0));
        dragAt(play, drag, fps, true);
        EXPECT_EQ(play.controller().releasedLength, 6) << fps << " fps";
        ASSERT_TRUE(play.settle()) << fps << " fps";
        EXPECT_EQ(play.boardFault(false), "") << fps << " fps";
    }
}

// A finger lifted and put down again within one frame: the backend hands over one position, the
// new touch's. The release walks only up to where the finger was last seen held, never on to the
// new touch over fruits of the chain's kind that it never crossed.
TEST(ChainPath, AFingerLiftedAndPutDownInOneFrameReleasesWhereItLifted) {
    ChainPlay play;
    play.setBoard(boardOfOneKind(0));
    play.drag({{0, 0}, {1, 0}, {2, 0}}, false);
    const int before = play.score();
    play.run.release();
    play.run.pressWorld(play.world({5, 0})); // "DUH" at (5,0), in the frame after (2,0)
    play.run.step();
    EXPECT_EQ(play.controller().releasedLength, 3);
    play.release();
    ASSERT_TRUE(play.settle());
    EXPECT_EQ(play.score() - before, 3 * (10 * 3 - 20));
    EXPECT_EQ(play.boardFault(false), "");
}
