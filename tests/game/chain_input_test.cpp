// Drawing a chain with the pointer: which fruits may join, how wild fruits fix and free the
// chain's kind, backing out fruit by fruit, and the line segments between the fruits.
#include "ChainPlay.h"
#include "audio/Sound.h"
#include "session/Context.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

const std::array<std::string, 7> kAllApples = boardOfOneKind(0);

bool highlighted(ChainPlay& play, Cell c) {
    return play.at(c)->child(1)->activeSelf();
}

// The chain's line segments still in the scene.
int segmentsInScene(ChainPlay& play) {
    int n = 0;
    play.run.world().forEachObject(
        [&](const rt::SceneObject& o) { n += !o.isDeleted() && o.name() == "Line"; });
    return n;
}

// The clips played since the last clearAudio, by name.
std::vector<std::string> clipsPlayed(ChainPlay& play) {
    std::vector<std::string> names;
    for (const rt::AudioCommand& c : play.run.audio()) {
        if (c.kind == rt::AudioCommand::Kind::PlayOneShot && c.clip != nullptr) {
            names.push_back(c.clip->name);
        }
    }
    return names;
}

} // namespace

TEST(ChainInput, AFruitJoinsOnlyFromOneOfTheEightSurroundingCells) {
    struct Case {
        Cell to;
        bool joins;
    };
    const Case cases[] = {
        {{4, 4}, true},  {{2, 4}, true},  {{3, 2}, true},  {{3, 4}, true},  {{2, 3}, true},
        {{4, 3}, true},  {{2, 2}, true},  {{4, 2}, true},  {{5, 3}, false}, {{5, 4}, false},
        {{3, 5}, false}, {{1, 1}, false}, {{5, 5}, false},
    };
    for (const Case& c : cases) {
        // The path to a far cell crosses only fruits of another kind.
        ChainPlay play;
        play.setBoard(boardOfOneKind(1));
        play.setCell({3, 3}, 0);
        play.setCell(c.to, 0);
        play.press({3, 3});
        play.moveTo(c.to);
        const std::vector<Cell> expected =
            c.joins ? std::vector<Cell>{{3, 3}, c.to} : std::vector<Cell>{{3, 3}};
        EXPECT_EQ(play.chainCells(), expected) << c.to.x << "," << c.to.y;
        EXPECT_EQ(play.at(c.to)->tag(), c.joins ? "fruitSelected" : "fruit");
        EXPECT_EQ(play.controller().chainLines.size(), c.joins ? 1u : 0u);
    }
}

TEST(ChainInput, AFruitOfAnotherKindIsPassedOver) {
    ChainPlay play;
    play.setBoard(kAllApples);
    play.setCell({4, 3}, 1);
    play.press({3, 3});
    play.moveTo({4, 3});
    EXPECT_EQ(play.chainCells(), (std::vector<Cell>{{3, 3}}));
    EXPECT_EQ(play.at({4, 3})->tag(), "fruit");
    EXPECT_FALSE(highlighted(play, {4, 3}));
    play.moveTo({4, 4});
    EXPECT_EQ(play.chainCells(), (std::vector<Cell>{{3, 3}, {4, 4}}));
    EXPECT_EQ(play.controller().chainKind(), 0);
}

TEST(ChainInput, AChainBegunOnWildFruitsTakesTheKindOfTheFirstOtherFruit) {
    ChainPlay play;
    play.setBoard(kAllApples);
    play.setCell({3, 3}, 8, 4);
    play.setCell({4, 3}, 8, 4);
    play.setCell({5, 3}, 5);
    play.setCell({6, 3}, 1);
    play.setCell({6, 4}, 5);
    play.press({3, 3});
    EXPECT_EQ(play.controller().chainKind(), -1);
    play.moveTo({4, 3});
    EXPECT_EQ(play.controller().chainKind(), -1);
    // Any kind may follow only wild fruits.
    play.moveTo({5, 3});
    EXPECT_EQ(play.controller().chainKind(), 5);
    play.moveTo({6, 3});
    play.moveTo({6, 4});
    EXPECT_EQ(play.chainCells(), (std::vector<Cell>{{3, 3}, {4, 3}, {5, 3}, {6, 4}}));
    EXPECT_EQ(play.at({6, 3})->tag(), "fruit");
}

TEST(ChainInput, BackingOutFreesTheKindOnlyWhenAWildFruitIsLeftAlone) {
    struct Case {
        std::vector<Cell> wild;
        std::vector<Cell> drawn; // ends on a kind-3 fruit, then backs out by one
        std::int32_t kindAfterBackOut;
        Cell next; // a kind-1 neighbour tried next
        bool nextJoins;
    };
    const Case cases[] = {
        {{{3, 3}}, {{3, 3}, {4, 3}}, -1, {2, 3}, true},
        {{{3, 3}, {4, 3}}, {{3, 3}, {4, 3}, {5, 3}}, 3, {5, 4}, false},
    };
    for (const Case& c : cases) {
        ChainPlay play;
        play.setBoard(kAllApples);
        for (Cell w : c.wild) {
            play.setCell(w, 8, 4);
        }
        play.setCell(c.drawn.back(), 3);
        play.setCell(c.next, 1);
        play.press(c.drawn.front());
        for (std::size_t i = 1; i < c.drawn.size(); ++i) {
            play.moveTo(c.drawn[i]);
        }
        ASSERT_EQ(play.controller().chainKind(), 3);
        play.moveTo(c.drawn[c.drawn.size() - 2]);
        EXPECT_EQ(play.chainCells().size(), c.drawn.size() - 1);
        EXPECT_EQ(play.controller().chainKind(), c.kindAfterBackOut) << c.wild.size();
        play.moveTo(c.next);
        EXPECT_EQ(play.chainCells().size(), c.drawn.size() - (c.nextJoins ? 0 : 1))
            << c.wild.size();
    }
}

TEST(ChainInput, APressOnEmptySpaceStartsTheChainAtTheFirstFruitReached) {
    ChainPlay play;
    play.setBoard(kAllApples);
    // Halfway between diagonal neighbours no fruit is hit.
    const rt::Vec2 a = play.world({2, 2});
    const rt::Vec2 b = play.world({3, 3});
    play.run.pressWorld({(a.x + b.x) / 2, (a.y + b.y) / 2});
    play.run.step();
    EXPECT_TRUE(play.chainCells().empty());
    play.moveTo({2, 2});
    play.moveTo({3, 2});
    EXPECT_EQ(play.chainCells(), (std::vector<Cell>{{2, 2}, {3, 2}}));
    EXPECT_EQ(play.controller().chainLines.size(), 1u);
}

TEST(ChainInput, MovingBackOntoThePreviousFruitUndoesTheLastStep) {
    ChainPlay play;
    game::context().soundOn = true;
    play.setBoard(kAllApples);
    play.drag({{1, 1}, {2, 1}, {3, 1}, {4, 1}}, false);
    ASSERT_EQ(play.controller().chainLines.size(), 3u);
    const std::vector<rt::SceneObject*> kept(play.controller().chainLines.begin(),
                                             play.controller().chainLines.begin() + 2);

    play.run.clearAudio();
    play.moveTo({3, 1});
    EXPECT_EQ(play.chainCells(), (std::vector<Cell>{{1, 1}, {2, 1}, {3, 1}}));
    EXPECT_EQ(play.controller().chainLines, kept);
    EXPECT_EQ(segmentsInScene(play), 2);
    EXPECT_EQ(play.at({4, 1})->tag(), "fruit");
    EXPECT_FALSE(highlighted(play, {4, 1}));
    EXPECT_TRUE(highlighted(play, {3, 1}));
    EXPECT_EQ(clipsPlayed(play), (std::vector<std::string>{"select_3"}));

    // Fruit by fruit, down to the first.
    play.run.clearAudio();
    play.moveTo({2, 1});
    play.moveTo({1, 1});
    EXPECT_EQ(play.chainCells(), (std::vector<Cell>{{1, 1}}));
    EXPECT_TRUE(play.controller().chainLines.empty());
    EXPECT_EQ(segmentsInScene(play), 0);
    EXPECT_EQ(clipsPlayed(play), (std::vector<std::string>{"select_2", "select_1"}));
}

TEST(ChainInput, TouchingAFruitFurtherBackInTheChainChangesNothing) {
    ChainPlay play;
    game::context().soundOn = true;
    play.setBoard(kAllApples);
    // A ring, so that the fruits further back are next to the last one, no chain fruit between.
    play.drag({{1, 1}, {2, 1}, {2, 2}, {1, 2}}, false);
    play.run.clearAudio();
    for (Cell c : {Cell{1, 1}, Cell{2, 1}}) {
        play.moveTo(c);
        EXPECT_EQ(play.chainCells().size(), 4u);
        EXPECT_EQ(play.controller().chainLines.size(), 3u);
    }
    EXPECT_TRUE(clipsPlayed(play).empty());
    EXPECT_TRUE(highlighted(play, {1, 2}));
}

TEST(ChainInput, ARejoinedFruitIsBackedOutOnlyOnceThePointerHasRestedOnIt) {
    // After backing out onto A, A is the remembered fruit: coming straight back to it from B
    // in the frame B joined removes nothing; one more frame on B makes B the remembered one.
    for (const int framesOnB : {0, 1}) {
        ChainPlay play;
        play.setBoard(kAllApples);
        play.drag({{2, 2}, {3, 2}}, false);
        play.moveTo({2, 2});
        ASSERT_EQ(play.chainCells().size(), 1u);
        play.moveTo({3, 2});
        play.run.step(framesOnB);
        play.moveTo({2, 2});
        EXPECT_EQ(play.chainCells().size(), framesOnB == 0 ? 2u : 1u) << framesOnB;
    }
}

TEST(ChainInput, SegmentsTurnToTheStepTheyJoin) {
    struct Segment {
        float angle;
        float xScale;
    };
    const std::vector<Cell> path = {{3, 3}, {4, 3}, {4, 4}, {5, 5}, {6, 4}, {5, 3}};
    const Segment expected[] = {
        {0.0f, 1.0f}, {90.0f, 1.0f}, {45.0f, 1.5f}, {-45.0f, 1.5f}, {45.0f, 1.5f}};
    ChainPlay play;
    play.setBoard(kAllApples);
    play.drag(path, false);
    const auto& lines = play.controller().chainLines;
    ASSERT_EQ(lines.size(), path.size() - 1);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const rt::Transform& t = lines[k]->transform();
        EXPECT_EQ(t.localEulerAngles(), (rt::Vec3{0.0f, 0.0f, expected[k].angle})) << k;
        EXPECT_EQ(t.localScale(), (rt::Vec3{expected[k].xScale, 1.0f, 1.0f})) << k;
        EXPECT_EQ(lines[k]->parent(), play.controller().effectsParent);
        // Midway between the two fruits, just behind them.
        const rt::Vec2 a = play.world(path[k]);
        const rt::Vec2 b = play.world(path[k + 1]);
        EXPECT_NEAR(t.position().x, (a.x + b.x) / 2, 1e-5f) << k;
        EXPECT_NEAR(t.position().y, (a.y + b.y) / 2, 1e-5f) << k;
        EXPECT_NEAR(t.position().z, 0.05f, 1e-6f) << k;
    }
    // The release deletes them all.
    EXPECT_EQ(segmentsInScene(play), 5);
    play.release();
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(segmentsInScene(play), 0);
}

TEST(ChainInput, AChainFruitThatLandsUnderThePointerStaysInTheChainOnce) {
    ChainPlay play;
    play.setBoard(kAllApples);
    // (3, 3) is still falling into its cell when the chain reaches it.
    Fruit& falling = play.fruit({3, 3});
    rt::Transform& t = falling.object().transform();
    const float target = t.localPosition().y;
    // Not so high that the pointer on it would find the fruit of the cell above.
    t.setLocalPosition({t.localPosition().x, target + 0.3f, 0.0f});
    falling.Move->pos = target;
    falling.Move->setEnabled(true);

    play.press({2, 3});
    for (int frame = 0; frame < 10; ++frame) {
        const rt::Vec3 at = t.position();
        play.run.moveWorld({at.x, at.y});
        play.run.step();
        if (frame == 0) {
            ASSERT_EQ(play.chainCells().size(), 2u);
            ASSERT_TRUE(falling.Move->enabled());
        }
    }
    ASSERT_FALSE(falling.Move->enabled());
    EXPECT_EQ(play.chainCells(), (std::vector<Cell>{{2, 3}, {3, 3}}));
    EXPECT_EQ(falling.object().tag(), "fruitSelected");
    EXPECT_TRUE(highlighted(play, {3, 3}));

    play.release();
    ASSERT_TRUE(play.settle());
    EXPECT_EQ(play.boardFault(false), "");
}
