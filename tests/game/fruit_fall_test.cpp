// The fruit piece on its own: the fall and its landing, the close-up of a column with gaps, the
// refill through the staging lists and its landing flag, and destruction (firing the power first,
// leaving the decorations and the fall behind).
#include "ChainPlay.h"
#include "effects/EffectSpawner.h"
#include "runtime/Animation.h"
#include "session/Context.h"

#include <gtest/gtest.h>
#include <set>

using namespace testing_support;

namespace {

constexpr float kFallPerFrame = 7.5f / 60.0f;

float cellHeight(int row) {
    return FruitSpawner::kFirstCell.y + FruitSpawner::kRowSpacing * row;
}

float columnX(int column) {
    return FruitSpawner::kFirstCell.x + FruitSpawner::kColumnSpacing * column;
}

// Lifts a board fruit to `height` and lets it fall toward `target`.
void startFall(Fruit& f, float height, float target) {
    rt::Transform& t = f.object().transform();
    t.setLocalPosition({t.localPosition().x, height, 0.0f});
    f.Move->pos = target;
    f.Move->setEnabled(true);
}

float heightOf(const rt::SceneObject* o) {
    return o->transform().localPosition().y;
}

} // namespace

TEST(FruitFall, LandsWhenLessThanATenthAboveAndOnlyTheFlaggedLandingUnlocks) {
    struct Case {
        Cell cell;
        float above;
        bool flag;
        int framesFalling; // frames it still moves before the frame it lands in
    };
    // Target 0 keeps the distances exact in floats. 0.1 above is not yet close enough: the fruit
    // steps once more (to below the target) and snaps back up on the frame after.
    const Case cases[] = {
        {{1, 3}, 0.09f, false, 0},
        {{3, 3}, 0.1f, true, 1},
        {{5, 3}, -0.5f, false, 0},
    };
    ChainPlay play;
    game::play().lockBoard();
    for (const Case& c : cases) {
        // A refilled chain fruit falls highlighted; the landing clears that.
        play.fruit(c.cell).SetTag(Fruit::FRUIT_SELECT_TAG);
        startFall(play.fruit(c.cell), c.above, 0.0f);
        play.fruit(c.cell).Move->FLAG = c.flag;
    }
    for (int frame = 0; frame < 2; ++frame) {
        play.run.step();
        for (const Case& c : cases) {
            Fruit& f = play.fruit(c.cell);
            const bool landed = frame >= c.framesFalling;
            EXPECT_EQ(f.Move->enabled(), !landed) << c.above << " frame " << frame;
            const float expected = landed ? 0.0f : c.above - kFallPerFrame;
            EXPECT_NEAR(heightOf(&f.object()), expected, 1e-6f) << c.above << " frame " << frame;
            if (landed) {
                EXPECT_EQ(heightOf(&f.object()), 0.0f);
                EXPECT_EQ(f.object().tag(), Fruit::FRUIT_TAG);
                EXPECT_FALSE(f.object().child(1)->activeSelf());
                EXPECT_TRUE(f.RenderAnimation->isPlaying(Fruit::LANDED_CLIP));
                EXPECT_FALSE(f.Move->FLAG);
            }
        }
        // Two fruits landed in the first frame, but only the flagged one ends the lock.
        EXPECT_EQ(game::play().boardLocked(), frame == 0) << "frame " << frame;
    }
    EXPECT_NEAR(play.fruit({3, 3}).object().transform().localPosition().x, columnX(3), 1e-6f);
}

TEST(FruitFall, StepsByTheSmoothedFrameTimeNotTheLastFrame) {
    ChainPlay play;
    play.run.step(10);
    Fruit& f = play.fruit({2, 6});
    startFall(f, 3.0f, -1.0f);
    // A stall: the raw frame is long, the smoothed one barely moves.
    play.run.stepWith(0.3);
    const rt::Time& time = play.run.engine().time();
    ASSERT_LT(time.smoothDeltaTime(), 0.1f);
    EXPECT_NEAR(3.0f - heightOf(&f.object()), 7.5f * time.smoothDeltaTime(), 1e-5f);
}

TEST(FruitRefill, AColumnClosesUpInOrderAndTheStagedFruitsFillItsTop) {
    ChainPlay play;
    const int column = 3;
    std::vector<rt::SceneObject*> kept;
    for (int row : {0, 2, 4, 5, 6}) {
        kept.push_back(play.at({column, row}));
    }
    rt::SceneObject* firstStaged = play.at({column, 1});
    rt::SceneObject* secondStaged = play.at({column, 3});
    play.fruit({column, 1}).destroy(Fruit::Cleared::ByPower);
    play.fruit({column, 3}).destroy(Fruit::Cleared::ByPower);
    // They wait above their column, one stack step apart.
    EXPECT_NEAR(heightOf(firstStaged), 5.0f, 1e-6f);
    EXPECT_NEAR(heightOf(secondStaged), 5.65f, 1e-6f);
    EXPECT_NEAR(firstStaged->transform().localPosition().x, columnX(column), 1e-6f);
    EXPECT_EQ(play.spawner().returning[column],
              (std::vector<rt::SceneObject*>{firstStaged, secondStaged}));

    play.spawner().settle();
    std::vector<rt::SceneObject*> expected = kept;
    expected.push_back(firstStaged);
    expected.push_back(secondStaged);
    for (int row = 0; row < 7; ++row) {
        EXPECT_EQ(play.at({column, row}), expected[row]) << "row " << row;
        EXPECT_EQ(play.fruit({column, row}).cellPosition, (rt::Vec2{float(column), float(row)}));
    }
    EXPECT_TRUE(secondStaged->get<FruitMove>()->FLAG);
    EXPECT_TRUE(play.spawner().returning[column].empty());

    ASSERT_TRUE(play.settle());
    for (int row = 0; row < 7; ++row) {
        EXPECT_NEAR(heightOf(play.at({column, row})), cellHeight(row), 1e-6f) << "row " << row;
    }
    EXPECT_EQ(play.boardFault(false), "");
}

TEST(FruitRefill, TheFlagGoesToTheLastStagedFruitOfTheLaterTallestColumn) {
    ChainPlay play;
    // Staged counts per column: 1, 0, 3, 0, 0, 3, 2.
    const std::vector<std::vector<int>> rowsToClear = {{0}, {},        {1, 3, 5}, {},
                                                       {},  {0, 2, 4}, {6, 2}};
    rt::SceneObject* expectedFlag = nullptr;
    for (int x = 0; x < 7; ++x) {
        for (int row : rowsToClear[x]) {
            if (x == 5) {
                expectedFlag = play.at({x, row});
            }
            play.fruit({x, row}).destroy(Fruit::Cleared::ByPower);
        }
    }
    game::play().lockBoard();
    play.spawner().settle();
    int flags = 0;
    play.forEachFruit([&](Fruit& f) {
        if (f.Move->FLAG) {
            ++flags;
            EXPECT_EQ(&f.object(), expectedFlag);
        }
    });
    EXPECT_EQ(flags, 1);
    ASSERT_TRUE(play.settle());
    EXPECT_FALSE(game::play().boardLocked());
    EXPECT_EQ(play.boardFault(false), "");
}

TEST(FruitRefill, RemadeFruitsArePlainKindsInPlayAndEveryKindComesIn) {
    ChainPlay play(200);
    const std::vector<std::int32_t>& kinds = play.spawner().kindsInPlay;
    ASSERT_EQ(kinds.size(), 8u);
    std::set<std::int32_t> seen;
    for (int round = 0; round < 20; ++round) {
        std::vector<rt::SceneObject*> staged;
        for (int x = 0; x < 7; ++x) {
            // A wild fruit destroyed outside a chain fires at no kind: it clears nothing.
            play.setCell({x, 0}, 8, 4);
            staged.push_back(play.at({x, 0}));
            play.fruit({x, 0}).destroy(Fruit::Cleared::ByPower);
        }
        play.spawner().settle();
        for (rt::SceneObject* o : staged) {
            const Fruit& f = *o->get<Fruit>();
            EXPECT_NE(f.kind, FruitSpawner::WILD);
            EXPECT_EQ(f.power, 0);
            EXPECT_NE(std::find(kinds.begin(), kinds.end(), f.kind), kinds.end());
            EXPECT_EQ(f.RenderSprite->sprite(), play.spawner().pictures[f.kind]);
            EXPECT_EQ(f.SelectSprite->sprite(), play.spawner().highlightPictures[f.kind]);
            seen.insert(f.kind);
        }
        ASSERT_TRUE(play.settle()) << "round " << round;
    }
    EXPECT_EQ(seen, std::set<std::int32_t>(kinds.begin(), kinds.end()));
    EXPECT_EQ(play.boardFault(false), "");
}

TEST(FruitRefill, APowerUpFruitWaitsAboveItsColumnUnlistedAndTheRefillLeavesItThere) {
    ChainPlay play;
    rt::SceneObject* powerUp = play.at({4, 2});
    rt::SceneObject* plain = play.at({4, 5});
    play.fruit({4, 2}).becomesPowerFruit = true;
    play.fruit({4, 2}).destroy(Fruit::Cleared::ByChain);
    play.fruit({4, 5}).destroy(Fruit::Cleared::ByChain);

    EXPECT_EQ(play.at({4, 2}), nullptr);
    EXPECT_FALSE(play.isStaged(powerUp));
    EXPECT_NEAR(heightOf(powerUp), 5.0f, 1e-6f);
    EXPECT_NEAR(powerUp->transform().localPosition().x, columnX(4), 1e-6f);
    // Unlisted, it does not push the next arrival up the stack.
    EXPECT_NEAR(heightOf(plain), 5.0f, 1e-6f);

    play.spawner().AddFruit();
    play.run.step(60);
    EXPECT_FALSE(powerUp->get<FruitMove>()->enabled());
    EXPECT_NEAR(heightOf(powerUp), 5.0f, 1e-6f);
    EXPECT_EQ(powerUp->get<Fruit>()->cellPosition, (rt::Vec2{4.0f, 2.0f}));
    // The plain one took the lowest free cell of the column.
    EXPECT_EQ(play.at({4, 2}), plain);
}

TEST(destroy, AColumnPowerFiresFromItsCellThenLosesItsDecorations) {
    ChainPlay play;
    const Cell cell{3, 3};
    play.setCell(cell, 1, 2);
    rt::SceneObject& power = *play.at(cell);
    game::context().parts.effects->SpawnEffectPower(2, power);
    ASSERT_GE(power.childCount(), 3);
    std::vector<rt::SceneObject*> decorations;
    for (int i = 2; i < power.childCount(); ++i) {
        decorations.push_back(power.child(i));
    }
    const rt::Vec3 onCell = power.transform().position();
    rt::SceneObject* below = play.at({3, 2});
    rt::SceneObject* above = play.at({3, 4});

    play.fruit(cell).destroy(Fruit::Cleared::ByPower);

    // The first fruit of each direction goes at once, and both were staged before the power
    // fruit itself: it fired while it still stood on its cell.
    EXPECT_EQ(play.spawner().returning[3], (std::vector<rt::SceneObject*>{below, above, &power}));
    EXPECT_NEAR(heightOf(&power), 5.0f + 2 * 0.65f, 1e-5f);
    int streaks = 0;
    play.run.world().forEachObject([&](const rt::SceneObject& o) {
        if (o.name() == "StarStreak" && !o.isDeleted()) {
            ++streaks;
            EXPECT_NEAR(o.transform().position().x, onCell.x, 1e-5f);
            EXPECT_NEAR(o.transform().position().y, onCell.y, 1e-5f);
        }
    });
    EXPECT_EQ(streaks, 1);
    for (const rt::SceneObject* d : decorations) {
        EXPECT_TRUE(d->isDeleted());
    }
    EXPECT_TRUE(power.child(0)->activeSelf());
    EXPECT_FALSE(power.child(1)->activeSelf());
    EXPECT_EQ(play.at(cell), nullptr);
}

TEST(destroy, AFruitDestroyedInMidFallStaysStaged) {
    ChainPlay play;
    play.run.step();
    Fruit& f = play.fruit({6, 6});
    rt::SceneObject* o = &f.object();
    startFall(f, cellHeight(6) + 2.0f, cellHeight(6));
    play.run.step(2);
    ASSERT_TRUE(f.Move->enabled());
    f.destroy(Fruit::Cleared::ByPower);
    play.run.step(60);
    EXPECT_FALSE(f.Move->enabled());
    EXPECT_NEAR(heightOf(o), 5.0f, 1e-6f);
    EXPECT_TRUE(play.isStaged(o));
    EXPECT_EQ(play.at({6, 6}), nullptr);

    play.spawner().settle();
    ASSERT_TRUE(play.settle());
    EXPECT_EQ(play.at({6, 6}), o);
    EXPECT_EQ(play.boardFault(false), "");
}
