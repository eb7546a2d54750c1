// What the player sees while drawing a chain: the badge with its length and the points its
// release would score, and the power-fruit icon from six fruits.
#include "ChainPlay.h"
#include "audio/Sound.h"
#include "chain/ChainBadge.h"
#include "chain/ChainScore.h"
#include "effects/ClearFeedback.h"
#include "runtime/Widgets.h"
#include "session/Context.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using testing_support::boardOfOneKind;
using testing_support::Cell;
using testing_support::ChainPlay;

// Finds the chain's line segments by their object name, so renaming them would make this return 0
// and let the checks for no segments pass unseen. Deleted ones are skipped because the walk may
// still reach them.
int segmentsInScene(ChainPlay& play) {
    int n = 0;
    play.run.world().forEachObject(
        [&](const rt::SceneObject& o) { n += !o.isDeleted() && o.name() == "Line"; });
    return n;
}

// Looks the badge up by its holder's name on each call and does not check for null, so the scene
// must contain the holder.
ChainBadge& badge(ChainPlay& play) {
    return *play.run.world().find("ChainBadgeHolder")->get<ChainBadge>();
}

// A snake along the bottom rows: (0,0) .. (6,0), then (6,1) back to (0,1).
std::vector<Cell> snake(int length) {
    std::vector<Cell> cells;
    for (int i = 0; i < length; ++i) {
        // Index 6 gives (6,0), 7 gives (6,1) and 13 gives (0,1), so each cell touches the one
        // before. Lengths above 14 would run off the left edge.
        cells.push_back(i < 7 ? Cell{i, 0} : Cell{13 - i, 1});
    }
    return cells;
}

TEST(ChainBadge, ShowsTheLengthAndThePointsTheReleaseScores) {
    struct Case {
        int length;
        bool powerIcon;
    };
    // Lengths 5 and 6 stand on both sides of the point where the power icon appears, and 2 covers
    // the chain that costs points.
    for (const Case c :
         {Case{2, false}, Case{3, false}, Case{5, false}, Case{6, true}, Case{9, true}}) {
        ChainPlay play;
        play.setBoard(boardOfOneKind(4));
        // A pair costs points, which a score of 0 could not show.
        game::play().setScore(500);
        const int before = play.score();
        EXPECT_FALSE(badge(play).showing());
        // The false keeps the finger down, so the badge can be read before anything is scored.
        play.drag(snake(c.length), false);
        ASSERT_TRUE(badge(play).showing()) << c.length;
        const ChainBadge& b = badge(play);
        EXPECT_EQ(b.Length->text(), std::to_string(c.length));
        EXPECT_EQ(b.PowerIcon->activeSelf(), c.powerIcon) << c.length;
        const int shown = b.shownPoints();
        // Only a gain gets a sign in front. A pair reads "-10", with the minus coming from the
        // number itself.
        EXPECT_EQ(b.Points->text(), (shown > 0 ? "+" : "") + std::to_string(shown));

        play.release();
        EXPECT_FALSE(badge(play).showing());
        ASSERT_TRUE(play.settle());
        // Compared once the board has settled, so the promise on the badge is held against all
        // that the release brought. For the pair the score goes from 500 to 490.
        EXPECT_EQ(play.score() - before, shown) << c.length;
    }
}

// The countdown ends under a finger still drawing six fruits: the result is decided at zero and
// the chain goes with it, line, highlights and badge, before the panel comes; the finger moving
// on, or lifting, draws and scores nothing.
TEST(ChainBadge, AChainHeldAsTheTimeRunsOutGoesWithTheResult) {
    for (const bool win : {true, false}) {
        SCOPED_TRACE(win ? "a win" : "a loss");
        ChainPlay play;
        play.setBoard(boardOfOneKind(4));
        // The score alone decides the result when time runs out: exactly the target is enough to
        // win, and 0 loses.
        game::play().setScore(win ? game::play().target() : 0);
        const int before = play.score();
        play.drag(snake(6), false);
        ASSERT_TRUE(badge(play).showing());
        // Less than one frame is left, so the countdown reaches zero within the two steps while
        // the finger is still down.
        game::play().setSecondsLeft(0.01f);
        play.run.step(2);
        ASSERT_EQ(game::play().state(), win ? PlaySession::kWon : PlaySession::kLost);
        EXPECT_TRUE(play.chainCells().empty());
        EXPECT_FALSE(badge(play).showing());
        EXPECT_EQ(segmentsInScene(play), 0);
        // Seven cells: the six that were drawn and the next one along the row, which must not have
        // been picked up either.
        for (const Cell& c : snake(7)) {
            EXPECT_EQ(play.at(c)->tag(), "fruit") << c.x << "," << c.y;
            EXPECT_FALSE(play.at(c)->child(1)->activeSelf()) << c.x << "," << c.y;
        }
        // This cell is diagonal to (5,0), the last fruit drawn, and of the same kind, so it would
        // have joined a chain that was still alive. The two seconds after the release leave time
        // for a late score to show.
        play.moveTo({6, 1});
        play.release();
        play.run.stepSeconds(2.0);
        EXPECT_TRUE(play.chainCells().empty());
        EXPECT_EQ(play.score(), before);
    }
}

TEST(ChainBadge, FollowsTheChainAsItGrowsAndBacksOut) {
    ChainPlay play;
    play.setBoard(boardOfOneKind(4));
    play.drag({{0, 0}, {1, 0}, {2, 0}}, false);
    // Kept to compare with the badge's place one fruit later: the chain grows to the right, so the
    // badge has to move right as well.
    const rt::Vec3 atThree = badge(play).Badge->transform().localPosition();
    play.moveTo({3, 0});
    EXPECT_EQ(badge(play).Length->text(), "4");
    EXPECT_GT(badge(play).Badge->transform().localPosition().x, atThree.x);
    // Going back onto the fruit before the last one takes the last one out, so length and points
    // drop to those of three fruits.
    play.moveTo({2, 0});
    EXPECT_EQ(badge(play).Length->text(), "3");
    EXPECT_EQ(badge(play).shownPoints(), chain_score::releasePoints(3, 0, false));
    // One fruit is no chain.
    play.moveTo({1, 0});
    play.moveTo({0, 0});
    EXPECT_FALSE(badge(play).showing());
}

TEST(ChainScore, KeptWildFruitsAndPairsWithAPowerScoreNothing) {
    struct Case {
        std::int32_t count, wilds;
        bool power;
        std::int32_t points;
    };
    // A bare pair costs 10, but with a power fruit in it the cost falls away. In a chain of four
    // with a power fruit, going from one wild to three lowers the points from 80 to 40, because
    // wild fruits that are kept earn nothing.
    for (const Case c :
         {Case{1, 0, false, 0}, Case{2, 0, false, -10}, Case{2, 0, true, 0}, Case{3, 0, false, 30},
          Case{4, 1, true, 80}, Case{4, 3, true, 40}, Case{10, 0, false, 800}}) {
        EXPECT_EQ(chain_score::releasePoints(c.count, c.wilds, c.power), c.points)
            << c.count << " fruits, " << c.wilds << " wild";
    }
}

} // namespace

namespace {

TEST(ClearFeedback, LongChainsArePraisedByLength) {
    struct Case {
        std::int32_t count;
        const char* word;
    };
    // The words change at 6, 9 and 12 fruits. There is no upper end, so 30 still gets the last
    // word.
    for (const Case c : {Case{5, nullptr}, Case{6, "Great!"}, Case{8, "Great!"}, Case{9, "Super!"},
                         Case{11, "Super!"}, Case{12, "Amazing!"}, Case{30, "Amazing!"}}) {
        const char* word = ClearFeedback::praiseFor(c.count);
        // A std::string must not be built from a null pointer, so no praise is turned into an
        // empty string on both sides. This also compares the text and not the addresses.
        EXPECT_EQ(word == nullptr ? std::string() : std::string(word),
                  c.word == nullptr ? std::string() : std::string(c.word))
            << c.count;
    }

    ChainPlay play;
    play.setBoard(boardOfOneKind(4));
    // Without the false argument the drag ends in a release, which is what brings up the praise.
    play.drag(snake(9));
    ClearFeedback& feedback = *game::context().parts.feedback;
    ASSERT_TRUE(feedback.Praise->activeSelf());
    EXPECT_EQ(feedback.PraiseText->text(), "Super!");
    play.run.stepSeconds(ClearFeedback::PRAISE_TIME + 0.1);
    EXPECT_FALSE(feedback.Praise->activeSelf());

    // A short chain says nothing.
    ASSERT_TRUE(play.settle());
    // The cleared cells were refilled with other kinds, so the board is set again, after it has
    // settled, to make sure that the four fruits can join.
    play.setBoard(boardOfOneKind(4));
    play.drag(snake(4));
    EXPECT_FALSE(feedback.Praise->activeSelf());
}

TEST(ClearFeedback, EachPraiseWordHasItsOwnCall) {
    struct Case {
        int length;
        const char* call; // nullptr: no praise, no call
    };
    for (const Case c :
         {Case{5, nullptr}, Case{6, "praise_1"}, Case{9, "praise_2"}, Case{12, "praise_3"}}) {
        ChainPlay play;
        // Calls are sound effects, so the switch has to be on for them to be heard at all.
        game::context().soundOn = true;
        play.setBoard(boardOfOneKind(4));
        play.drag(snake(c.length), false);
        // Emptied between drawing and release, so that the list holds only what the release plays
        // and not the sounds of the fruits being selected.
        play.run.clearAudio();
        play.release();
        std::vector<std::string> calls;
        for (const rt::AudioCommand& a : play.run.audio()) {
            // The clip is tested for null before its name is read. Gathering all matches in a list
            // also catches a call that is played twice.
            if (a.kind == rt::AudioCommand::Kind::PlayOneShot && a.clip != nullptr &&
                a.clip->name.starts_with("praise_")) {
                calls.emplace_back(a.clip->name);
            }
        }
        EXPECT_EQ(calls,
                  c.call == nullptr ? std::vector<std::string>{} : std::vector<std::string>{c.call})
            << c.length;
    }
}

TEST(ClearFeedback, AFiringPowerFruitShakesTheBoardGentlyAndBriefly) {
    ChainPlay play;
    // The last row of text is y = 0. The other cells alternate so that no neighbours match, which
    // leaves the three 4s at the bottom left as the chain; the third of them, "4r", is the power
    // fruit.
    play.setBoard({"0 1 0 1 0 1 0", //
                   "2 3 2 3 2 3 2", //
                   "0 1 0 1 0 1 0", //
                   "2 3 2 3 2 3 2", //
                   "0 1 0 1 0 1 0", //
                   "2 3 2 3 2 3 2", //
                   "4 4 4r 1 0 1 0"});
    ClearFeedback& feedback = *game::context().parts.feedback;
    // The resting place is noted before the chain is drawn, as the shake is measured from it and
    // has to end on it.
    const rt::Vec3 rest = feedback.Board->transform().localPosition();
    play.drag({{0, 0}, {1, 0}, {2, 0}}, false);
    EXPECT_FALSE(feedback.shaking());
    play.release();
    float reach = 0.0f;
    bool shook = false;
    // Sixty frames are far more than the shake may last, so the loop sees its start, its widest
    // point and its end. The reach is sampled after each step and keeps the largest sideways
    // distance.
    for (int frame = 0; frame < 60; ++frame) {
        play.run.step();
        shook = shook || feedback.shaking();
        reach = std::max(reach, std::abs(feedback.Board->transform().localPosition().x - rest.x));
    }
    EXPECT_TRUE(shook);
    EXPECT_GT(reach, 0.0f);
    EXPECT_LE(reach, ClearFeedback::SHAKE_REACH);
    EXPECT_FALSE(feedback.shaking());
    EXPECT_FLOAT_EQ(feedback.Board->transform().localPosition().x, rest.x);
    // Bounds the constant itself, so that raising the shake time to 0.3 s or more fails here even
    // if the board still comes to rest within the loop.
    EXPECT_LT(ClearFeedback::SHAKE_TIME, 0.3f);
}

} // namespace
