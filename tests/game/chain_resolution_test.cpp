// Released chains: the chain-length rule with its points and powers, the timed clearing, the
// settle and refill, and the board lock around them.
#include "ChainPlay.h"
#include "audio/Sound.h"
#include "effects/EffectSpawner.h"
#include "session/Context.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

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

const std::array<std::string, 7> kAllApples = boardOfOneKind(0);

// Along row 0 from the left, then back along row 1.
std::vector<Cell> snake(int length) {
    std::vector<Cell> cells;
    for (int i = 0; i < length; ++i) {
        cells.push_back(i < 7 ? Cell{i, 0} : Cell{13 - i, 1});
    }
    return cells;
}

int timesPlayed(ChainPlay& play, std::string_view clip) {
    int n = 0;
    for (const rt::AudioCommand& c : play.run.audio()) {
        if (c.kind == rt::AudioCommand::Kind::PlayOneShot && c.clip != nullptr &&
            c.clip->name == clip) {
            ++n;
        }
    }
    return n;
}

} // namespace

TEST(ChainResolution, AChainOfThreeScoresTenEachAndTheBoardRefills) {
    ChainPlay play;
    play.setBoard(kStripes);
    play.drag({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_TRUE(game::play().boardLocked());
    ASSERT_TRUE(play.settle());
    EXPECT_EQ(play.score(), 30);
    EXPECT_EQ(play.boardFault(false), "");
}

TEST(ChainResolution, TheChainLengthSetsThePointsAndThePowerFruit) {
    struct Case {
        const char* what;
        int length;
        Cell powerAt; // a power set on this fruit before the chain is drawn
        int power;
        bool cleared;
        std::int32_t perFruit;
        std::vector<std::int32_t> powerLeft; // what the first cell may hold once cleared
    };
    const Case cases[] = {
        {"single", 1, {0, 0}, 0, false, 0, {}},
        {"plain pair", 2, {0, 0}, 0, true, -5, {0}},
        {"pair begun on a row fruit", 2, {0, 0}, 1, false, 0, {}},
        {"pair ended on a wild fruit", 2, {1, 0}, 4, false, 0, {}},
        {"three", 3, {0, 0}, 0, true, 10, {0}},
        {"five", 5, {0, 0}, 0, true, 30, {0}},
        {"six", 6, {0, 0}, 0, true, 40, {1, 2}},
        {"eight", 8, {0, 0}, 0, true, 60, {3}},
        {"nine", 9, {0, 0}, 0, true, 70, {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChainPlay play;
        play.setBoard(kAllApples);
        play.setCell(c.powerAt, 0, c.power);
        rt::SceneObject* first = play.at({0, 0});
        const std::vector<Cell> chain = snake(c.length);
        play.drag(chain);
        if (!c.cleared) {
            EXPECT_FALSE(game::play().boardLocked());
            play.run.step(120);
            EXPECT_FALSE(play.settlePass().enabled());
            for (Cell cell : chain) {
                EXPECT_EQ(play.at(cell)->tag(), "fruit");
                EXPECT_FALSE(play.at(cell)->child(1)->activeSelf());
                EXPECT_FALSE(play.at(cell)->get<FruitMove>()->enabled());
            }
            EXPECT_EQ(play.at({0, 0}), first);
            EXPECT_EQ(play.score(), 0);
            continue;
        }
        EXPECT_TRUE(game::play().boardLocked());
        EXPECT_EQ(play.controller().pointsPerFruit, c.perFruit);
        ASSERT_TRUE(play.settle());
        EXPECT_EQ(play.score(), std::max(0, c.length * c.perFruit));
        const Fruit& left = play.fruit({0, 0});
        EXPECT_NE(std::find(c.powerLeft.begin(), c.powerLeft.end(), left.power), c.powerLeft.end())
            << "power " << left.power;
        if (left.power != 0) {
            // The power fruit is the chain's first fruit, back on the cell where it began.
            EXPECT_EQ(play.at({0, 0}), first);
            EXPECT_EQ(left.kind, left.power == 4 ? FruitSpawner::WILD : 0);
            EXPECT_EQ(left.RenderSprite->sprite(), play.spawner().pictures[left.kind]);
        }
        EXPECT_EQ(play.boardFault(false), "");
    }
}

TEST(ChainResolution, SixOrSevenFruitsGiveARowOrAColumnFruit) {
    std::set<std::int32_t> powers;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        ChainPlay play(1, seed);
        play.setBoard(kAllApples);
        play.drag(snake(seed % 2 == 0 ? 6 : 7));
        ASSERT_TRUE(play.settle());
        powers.insert(play.fruit({0, 0}).power);
    }
    EXPECT_EQ(powers, (std::set<std::int32_t>{1, 2}));
}

TEST(ChainResolution, APairCostsPointsButTheScoreStopsAtZero) {
    ChainPlay play;
    play.setBoard(kAllApples);
    game::play().setScore(7);
    play.drag({{0, 0}, {1, 0}});
    ASSERT_TRUE(play.settle());
    // 7 - 5 leaves 2; the second fruit's -5 stops at 0 rather than going to -3.
    EXPECT_EQ(play.score(), 0);
    EXPECT_EQ(play.boardFault(false), "");
}

TEST(ChainResolution, OnlyTheFirstWildFruitOfAChainIsSpentAndScored) {
    ChainPlay play;
    game::context().soundOn = true;
    play.setBoard({
        "1 0 1 1 1 1 1", // (1, 6) is an apple the first wild fruit clears
        "1 1 1 1 1 1 1", //
        "1 1 1 1 1 0 1", // (5, 4) too
        "1 1 1 1 1 1 1", //
        "1 1 1 1 1 1 1", //
        "1 1 1 1 1 1 1", //
        "0 8w 8w 0 1 1 1",
    });
    rt::SceneObject* secondWild = play.at({2, 0});
    play.drag({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    ASSERT_TRUE(play.settle());
    // Three fruits of the chain and the two apples the wild fruit cleared, 20 points each.
    EXPECT_EQ(play.score(), 5 * 20);
    EXPECT_EQ(timesPlayed(play, "fire"), 1);
    EXPECT_EQ(play.at({2, 0}), secondWild);
    EXPECT_EQ(play.fruit({2, 0}).kind, FruitSpawner::WILD);
    EXPECT_EQ(play.fruit({2, 0}).power, 4);
    EXPECT_EQ(secondWild->tag(), "fruit");
    EXPECT_FALSE(secondWild->child(1)->activeSelf());
    EXPECT_EQ(play.boardFault(false), "");
}

TEST(ChainResolution, AFourFruitChainClearsFruitByFruitThenSettlesAndUnlocks) {
    ChainPlay play;
    game::context().soundOn = true;
    play.setBoard(kAllApples);
    const std::vector<Cell> chain = snake(4);
    std::vector<rt::SceneObject*> fruits;
    for (Cell c : chain) {
        fruits.push_back(play.at(c));
    }
    play.drag(chain, false);
    play.run.clearAudio();
    const std::string shownBefore = game::context().parts.effects->ScoreText->text();

    // The frame in which each event is first seen; frame 0 is the release frame.
    struct {
        int locked = -1, blast = -1, listEmptied = -1, scoreShown = -1, dropped = -1, unlocked = -1;
        int destroyed[4] = {-1, -1, -1, -1};
    } seen;
    auto note = [](int& at, bool happened, int frame) {
        if (at < 0 && happened) {
            at = frame;
        }
    };
    FruitMove* flagged = nullptr;
    play.run.release();
    for (int frame = 0; frame < 300 && seen.unlocked < 0; ++frame) {
        const bool flagFellBefore = flagged != nullptr && flagged->enabled();
        play.run.step();
        ChainController& gc = play.controller();
        note(seen.locked, game::play().boardLocked(), frame);
        note(seen.blast, timesPlayed(play, "blast") == 1, frame);
        for (int k = 0; k < 4; ++k) {
            note(seen.destroyed[k], play.isStaged(fruits[k]), frame);
        }
        note(seen.listEmptied, gc.chainFruits.empty(), frame);
        note(seen.scoreShown, game::context().parts.effects->ScoreText->text() != shownBefore,
             frame);
        bool falling = false;
        play.forEachFruit([&](Fruit& f) {
            falling = falling || f.Move->enabled();
            if (f.Move->FLAG) {
                flagged = f.Move;
            }
        });
        note(seen.dropped, falling, frame);
        if (seen.dropped >= 0 && !game::play().boardLocked()) {
            seen.unlocked = frame;
            // The lock ends in the frame the flagged fruit lands.
            ASSERT_NE(flagged, nullptr);
            EXPECT_TRUE(flagFellBefore);
            EXPECT_FALSE(flagged->enabled());
        }
        if (frame == 15) {
            // Every destruction credited its points; the text waits for the settle.
            EXPECT_EQ(play.score(), 80);
            EXPECT_EQ(game::context().parts.effects->ScoreText->text(), shownBefore);
        }
    }
    // A 0.07 s wait takes 5 frames at 60 a second. The settle counts 0.2 s down from the last
    // destruction (frame 15), then waits 0.2 s more; float rounding may add a frame to each.
    EXPECT_EQ(seen.locked, 0);
    EXPECT_EQ(seen.blast, 0);
    EXPECT_EQ(std::vector<int>(std::begin(seen.destroyed), std::end(seen.destroyed)),
              (std::vector<int>{0, 5, 10, 15}));
    EXPECT_EQ(seen.listEmptied, 20);
    EXPECT_GE(seen.scoreShown, 15 + 12 + 1);
    EXPECT_LE(seen.scoreShown, 15 + 12 + 2);
    EXPECT_GE(seen.dropped, seen.scoreShown + 12);
    EXPECT_LE(seen.dropped, seen.scoreShown + 13);
    EXPECT_GT(seen.unlocked, seen.dropped);
    EXPECT_EQ(game::context().parts.effects->ScoreText->text(), "80");
    ASSERT_TRUE(play.settle());
    EXPECT_EQ(play.boardFault(false), "");
}

TEST(ChainResolution, TouchesAreIgnoredUntilTheFlaggedRefillFruitLands) {
    ChainPlay play;
    play.setBoard(kAllApples);
    // Along the top row, so the fruits tried below never move.
    play.drag({{0, 6}, {1, 6}, {2, 6}});
    ASSERT_TRUE(game::play().boardLocked());
    auto untouched = [&] {
        EXPECT_EQ(play.at({3, 3})->tag(), "fruit");
        EXPECT_EQ(play.at({4, 3})->tag(), "fruit");
    };
    // Whole chains drawn and released while locked do nothing.
    for (int tries = 0; tries < 5; ++tries) {
        play.press({3, 3});
        play.moveTo({4, 3});
        play.release();
        untouched();
    }
    // A press held through the end of the lock goes on with the emptied chain of the fixed
    // kind, so nothing can join it before the next press.
    play.press({3, 3});
    int frames = 0;
    while (game::play().boardLocked() && frames < 600) {
        play.moveTo(frames % 2 == 0 ? Cell{4, 3} : Cell{3, 3});
        untouched();
        ++frames;
    }
    ASSERT_FALSE(game::play().boardLocked());
    play.moveTo({4, 3});
    play.moveTo({3, 3});
    untouched();
    EXPECT_TRUE(play.chainCells().empty());
    play.release();
    EXPECT_FALSE(game::play().boardLocked());

    play.press({3, 3});
    EXPECT_EQ(play.chainCells(), (std::vector<Cell>{{3, 3}}));
    play.release();
    ASSERT_TRUE(play.settle());
    EXPECT_EQ(play.boardFault(false), "");
}

TEST(ChainResolution, AChainOfWildFruitsOnlyStillUnlocksTheBoard) {
    ChainPlay play;
    play.setBoard(kAllApples);
    std::vector<rt::SceneObject*> wild;
    for (Cell c : snake(6)) {
        play.setCell(c, 8, 4);
        wild.push_back(play.at(c));
    }
    // The first becomes the power fruit and the others stay: nothing is staged, so no refill
    // fruit carries the landing flag and the settle itself has to end the lock.
    play.drag(snake(6));
    ASSERT_TRUE(play.settle());
    EXPECT_FALSE(game::play().boardLocked());
    EXPECT_EQ(play.at({0, 0}), wild[0]);
    EXPECT_EQ(play.fruit({0, 0}).kind, FruitSpawner::WILD);
    EXPECT_TRUE(play.fruit({0, 0}).power == 1 || play.fruit({0, 0}).power == 2);
    for (std::size_t i = 1; i < wild.size(); ++i) {
        EXPECT_EQ(play.at({int(i), 0}), wild[i]);
        EXPECT_EQ(wild[i]->tag(), "fruit");
    }
    // Only the first was destroyed, at 40 for a chain of six.
    EXPECT_EQ(play.score(), 40);
    EXPECT_EQ(play.boardFault(false), "");
    // The board takes the next chain.
    play.drag({{3, 3}, {4, 3}, {5, 3}});
    EXPECT_TRUE(game::play().boardLocked());
    ASSERT_TRUE(play.settle());
    EXPECT_EQ(play.boardFault(false), "");
}

TEST(ChainResolution, KeptWildFruitsHoldTheSettleBackUntilTheChainIsCleared) {
    ChainPlay play;
    play.setBoard({
        "1 1 1 1 1 1 1", //
        "1 1 1 0 1 1 1", // an apple for the first wild fruit to clear
        "1 1 1 1 1 1 1", //
        "1 1 1 1 1 1 1", //
        "1 1 1 1 1 1 1", //
        "1 1 1 1 1 0 0", //
        "0 8w 8w 8w 8w 8w 8w",
    });
    const std::vector<Cell> chain = snake(9); // apple, six wild fruits, two apples
    std::vector<rt::SceneObject*> fruits;
    for (Cell c : chain) {
        fruits.push_back(play.at(c));
    }
    play.drag(chain, false);
    play.release();
    int frames = 0;
    while (!play.isStaged(fruits.back()) && frames < 120) {
        bool falling = false;
        play.forEachFruit([&](Fruit& f) { falling = falling || f.Move->enabled(); });
        ASSERT_FALSE(falling) << "the board settled at frame " << frames
                              << " while the chain was still being cleared";
        play.run.step();
        ++frames;
    }
    ASSERT_TRUE(play.isStaged(fruits.back()));
    ASSERT_TRUE(play.settle());
    // The three apples of the chain, the first wild fruit and the apple it cleared.
    EXPECT_EQ(play.score(), 5 * 70);
    EXPECT_EQ(play.at({0, 0}), fruits[0]);
    EXPECT_EQ(play.fruit({0, 0}).power, 4);
    for (int x = 2; x < 7; ++x) {
        EXPECT_EQ(play.at({x, 0}), fruits[x]) << x;
        EXPECT_EQ(play.fruit({x, 0}).kind, FruitSpawner::WILD) << x;
    }
    EXPECT_EQ(play.boardFault(false), "");
}
