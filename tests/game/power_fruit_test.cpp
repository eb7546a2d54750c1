// Power fruits: the order in which row, column, cross and kind clears take their fruits, chained
// firing, the fruits a clear spares, and the power fruit a long chain leaves behind.
#include "ChainPlay.h"
#include "audio/Sound.h"
#include "session/Context.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

const std::array<std::string, 7> kAllApples = boardOfOneKind(0);

int indexOf(Cell c) {
    return c.x * 7 + c.y;
}

Cell cellOf(int i) {
    return {i / 7, i % 7};
}

// Releases the chain already drawn and steps until the board rests. Answers, for the fruit each
// cell held at the release, the frame in which it was destroyed (0 is the release frame), or -1.
// The chain's first fruit is left out: a power fruit in the making is never staged.
std::array<int, 49> releaseAndWatch(ChainPlay& play) {
    std::array<rt::SceneObject*, 49> fruits{};
    std::array<int, 49> destroyedAt{};
    destroyedAt.fill(-1);
    for (int i = 0; i < 49; ++i) {
        fruits[i] = play.at(cellOf(i));
    }
    play.run.release();
    for (int frame = 0; frame < 1200; ++frame) {
        play.run.step();
        for (int i = 0; i < 49; ++i) {
            if (destroyedAt[i] < 0 && play.isStaged(fruits[i])) {
                destroyedAt[i] = frame;
            }
        }
        if (play.atRest()) {
            break;
        }
    }
    return destroyedAt;
}

struct Destroyed {
    Cell cell;
    int frame;
};

// Every cell not listed must have kept its fruit.
void expectDestroyed(const std::array<int, 49>& seen, const std::vector<Destroyed>& expected,
                     Cell except) {
    std::array<int, 49> want{};
    want.fill(-1);
    for (const Destroyed& d : expected) {
        want[indexOf(d.cell)] = d.frame;
    }
    want[indexOf(except)] = seen[indexOf(except)];
    for (int i = 0; i < 49; ++i) {
        EXPECT_EQ(seen[i], want[i]) << "fruit of (" << cellOf(i).x << "," << cellOf(i).y << ")";
    }
}

} // namespace

TEST(PowerFruit, LineClearsTakeOneFruitEveryFiveFramesOutwardFromTheFiringFruit) {
    struct Case {
        const char* what;
        Cell at;
        int power;
        std::vector<Cell> chain; // begins on the power fruit
        std::vector<Destroyed> cleared;
    };
    // A 0.07 s wait is 5 frames at 60 a second; the other chain fruits go at frames 5 and 10.
    const Case cases[] = {
        {"row from the left edge",
         {0, 3},
         1,
         {{0, 3}, {0, 4}, {0, 5}},
         {{{1, 3}, 0}, {{2, 3}, 5}, {{3, 3}, 10}, {{4, 3}, 15}, {{5, 3}, 20}, {{6, 3}, 25}}},
        {"both lines from the top right corner",
         {6, 6},
         3,
         {{6, 6}, {5, 5}, {4, 4}},
         {{{5, 6}, 0},
          {{4, 6}, 5},
          {{3, 6}, 10},
          {{2, 6}, 15},
          {{1, 6}, 20},
          {{0, 6}, 25},
          {{6, 5}, 0},
          {{6, 4}, 5},
          {{6, 3}, 10},
          {{6, 2}, 15},
          {{6, 1}, 20},
          {{6, 0}, 25}}},
        {"all four ways from inside the board",
         {2, 4},
         3,
         {{2, 4}, {3, 5}, {4, 6}},
         {{{1, 4}, 0},
          {{0, 4}, 5},
          {{3, 4}, 0},
          {{4, 4}, 5},
          {{5, 4}, 10},
          {{6, 4}, 15},
          {{2, 3}, 0},
          {{2, 2}, 5},
          {{2, 1}, 10},
          {{2, 0}, 15},
          {{2, 5}, 0},
          {{2, 6}, 5}}},
        {"column both ways from the middle",
         {3, 3},
         2,
         {{3, 3}, {2, 2}, {1, 1}},
         {{{3, 2}, 0}, {{3, 4}, 0}, {{3, 1}, 5}, {{3, 5}, 5}, {{3, 0}, 10}, {{3, 6}, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChainPlay play;
        game::context().soundOn = true;
        play.setBoard(kAllApples);
        play.setCell(c.at, 0, c.power);
        play.drag(c.chain, false);
        play.run.clearAudio();
        const std::array<int, 49> seen = releaseAndWatch(play);
        std::vector<Destroyed> expected = c.cleared;
        for (std::size_t k = 1; k < c.chain.size(); ++k) {
            expected.push_back({c.chain[k], 5 * int(k)});
        }
        expectDestroyed(seen, expected, c.chain[0]);
        // Ten points each for a chain of three, chain and cleared fruits alike.
        EXPECT_EQ(play.score(), 10 * int(c.chain.size() + c.cleared.size()));
        int fired = 0;
        for (const rt::AudioCommand& a : play.run.audio()) {
            fired += a.clip != nullptr && a.clip->name == "fire";
        }
        EXPECT_EQ(fired, 1);
        EXPECT_EQ(play.boardFault(false), "");
    }
}

TEST(PowerFruit, AWildFruitInAClearedRowClearsTheChainsKindAndSelectedFruitsAreSpared) {
    ChainPlay play;
    play.setBoard({
        "0 0 2 0 0 0 2",  // (6, 6) is selected: the kind clear passes it by
        "2 0 0 0 0 2 0",  //
        "2 0 0 0 0 0 0",  //
        "2 0 0 0 8w 0 0", // (2, 3) is selected: the row clear passes it by
        "0 0 0 0 0 0 0",  //
        "0 0 0 0 0 0 0",  //
        "0 0 0 0 0 0 2",
    });
    play.setCell({0, 3}, 2, 1);
    // Selected as a refilled chain fruit is while it falls.
    play.fruit({2, 3}).SetTag(Fruit::FRUIT_SELECT_TAG);
    play.fruit({6, 6}).SetTag(Fruit::FRUIT_SELECT_TAG);
    play.drag({{0, 3}, {0, 4}, {0, 5}}, false);
    const std::array<int, 49> seen = releaseAndWatch(play);
    // The row goes (1, 3), (3, 3), then the wild fruit at frame 10, which starts a kind clear
    // column by column: (2, 6), (5, 5), (6, 0).
    expectDestroyed(seen,
                    {{{0, 4}, 5},
                     {{0, 5}, 10},
                     {{1, 3}, 0},
                     {{3, 3}, 5},
                     {{4, 3}, 10},
                     {{5, 3}, 15},
                     {{6, 3}, 20},
                     {{2, 6}, 10},
                     {{5, 5}, 15},
                     {{6, 0}, 20}},
                    {0, 3});
    EXPECT_EQ(play.score(), 10 * 11);
    EXPECT_EQ(play.boardFault(false), "");
}

TEST(PowerFruit, ANineChainBegunOnARowFruitFiresTheRowThenLeavesAWildFruitThere) {
    ChainPlay play;
    play.setBoard(kAllApples);
    play.setCell({0, 3}, 0, 1);
    rt::SceneObject* first = play.at({0, 3});
    const std::vector<Cell> chain = {{0, 3}, {0, 4}, {1, 4}, {2, 4}, {3, 4},
                                     {4, 4}, {5, 4}, {6, 4}, {6, 5}};
    play.drag(chain, false);
    const std::array<int, 49> seen = releaseAndWatch(play);
    std::vector<Destroyed> expected;
    for (int x = 1; x < 7; ++x) {
        expected.push_back({{x, 3}, 5 * (x - 1)});
    }
    for (std::size_t k = 1; k < chain.size(); ++k) {
        expected.push_back({chain[k], 5 * int(k)});
    }
    expectDestroyed(seen, expected, {0, 3});
    EXPECT_EQ(play.at({0, 3}), first);
    const Fruit& wild = play.fruit({0, 3});
    EXPECT_EQ(wild.kind, FruitSpawner::WILD);
    EXPECT_EQ(wild.power, 4);
    EXPECT_FALSE(wild.becomesPowerFruit);
    EXPECT_EQ(wild.RenderSprite->sprite(), play.spawner().pictures[FruitSpawner::WILD]);
    EXPECT_EQ(wild.SelectSprite->sprite(), play.spawner().highlightPictures[FruitSpawner::WILD]);
    EXPECT_EQ(first->tag(), "fruit");
    // Just in front of the plain fruits.
    EXPECT_NEAR(first->transform().localPosition().z, -0.05f, 1e-6f);
    EXPECT_EQ(play.score(), 70 * (9 + 6));
    EXPECT_EQ(play.boardFault(false), "");
}

TEST(PowerFruit, ASixChainBegunOnAWildFruitClearsItsKindAndLeavesAWildLineFruit) {
    ChainPlay play;
    play.setBoard({
        "0 1 0 1 0 1 3", //
        "1 0 3 0 1 0 1", //
        "0 1 0 1 0 1 0", //
        "1 0 1 0 3 0 1", //
        "0 1 0 1 0 1 0", //
        "1 0 1 0 1 0 1", //
        "8w 3 3 3 3 3 0",
    });
    rt::SceneObject* first = play.at({0, 0});
    const std::vector<Cell> chain = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
    play.drag(chain, false);
    const std::array<int, 49> seen = releaseAndWatch(play);
    // The wild fruit goes first and clears every other kind-3 fruit, column by column.
    std::vector<Destroyed> expected = {{{2, 5}, 0}, {{4, 3}, 5}, {{6, 6}, 10}};
    for (std::size_t k = 1; k < chain.size(); ++k) {
        expected.push_back({chain[k], 5 * int(k)});
    }
    expectDestroyed(seen, expected, {0, 0});
    EXPECT_EQ(play.at({0, 0}), first);
    const Fruit& made = play.fruit({0, 0});
    EXPECT_EQ(made.kind, FruitSpawner::WILD);
    EXPECT_TRUE(made.power == 1 || made.power == 2) << made.power;
    EXPECT_EQ(made.RenderSprite->sprite(), play.spawner().pictures[FruitSpawner::WILD]);
    EXPECT_EQ(play.score(), 40 * (6 + 3));
    EXPECT_EQ(play.boardFault(false), "");
}

TEST(PowerFruit, ACascadeStillRunningCanClearTheNewPowerFruit) {
    ChainPlay play;
    play.setBoard(kAllApples);
    // The chain's second fruit fires column 1 up to (1, 6), which fires row 6, whose (0, 6)
    // fires column 0 down to (0, 0): by then the chain's power fruit stands there.
    play.setCell({1, 0}, 0, 2);
    play.setCell({1, 6}, 0, 1);
    play.setCell({0, 6}, 0, 2);
    rt::SceneObject* first = play.at({0, 0});
    play.drag({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, false);
    play.run.release();
    int madeAt = -1;
    int destroyedAt = -1;
    for (int frame = 0; frame < 1200; ++frame) {
        play.run.step();
        const Fruit& f = *first->get<Fruit>();
        // The power fruit is made when its mark is cleared.
        if (madeAt < 0 && frame > 0 && !f.becomesPowerFruit) {
            madeAt = frame;
        }
        if (destroyedAt < 0 && madeAt >= 0 && play.isStaged(first)) {
            destroyedAt = frame;
        }
        if (play.atRest()) {
            break;
        }
    }
    ASSERT_GE(madeAt, 0);
    EXPECT_GT(destroyedAt, madeAt);
    EXPECT_EQ(play.boardFault(false), "");
}
