// The board: kinds in play per level, the first fill of the 7 x 7 grid, and the fruit piece
// it is built from.
#include "TestWorld.h"
#include "board/Fruit.h"
#include "board/FruitMove.h"
#include "board/FruitSpawner.h"
#include "play/PlayStart.h"
#include "runtime/Animation.h"
#include "runtime/Collider.h"
#include "runtime/Engine.h"
#include "runtime/Renderers.h"
#include "scenes/AssetNames.h"
#include "scenes/FruitTemplate.h"
#include "session/Context.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <vector>

using namespace testing_support;

namespace {

// The board's parent sits off the origin so that local and world positions differ.
constexpr rt::Vec3 kBoardAt{0.5f, 1.0f, 0.0f};

// Opens a small play scene on a headless engine but runs no frame. The spawner is registered once
// the constructor returns, while the kinds and the fruits come with the first step, so a test that
// reads cells must call run.step() first. The fixed default seed makes the random draws the same
// in each run.
struct Board {
    explicit Board(std::int32_t level, std::uint64_t seed = 0x5eedULL)
        : run(rt::HeadlessOptions{.engine = {.seed = seed}}) {
        // The context is shared by the tests of one process. Clearing the pointer here means that
        // a spawner found after the scene opens was put there by this scene, not left by an
        // earlier test.
        game::context().parts.board = nullptr;
        // The player is chosen before the scene opens because the number of kinds is drawn from
        // the level in this record.
        game::play().choose(std::make_shared<Player>(Player{.Level = level}));
        run.world().registerScene("PlayScene", [](rt::World& w) {
            auto& parent = w.create("Board");
            parent.transform().setLocalPosition(kBoardAt);
            auto& spawner = w.create("FruitSpawner").add<FruitSpawner>();
            spawner.fruitTemplate = w.addTemplate(scenes::fruitTemplate());
            spawner.fruitParent = &parent;
            scenes::setFruitSprites(spawner);
        });
        run.open("PlayScene");
    }

    // Counts live fruits only, since the walk can still visit objects already marked deleted. The
    // fruit template is not counted either: the total is 0 while the template is registered and no
    // cell is filled.
    int fruitObjects() {
        int n = 0;
        run.world().forEachObject([&](const rt::SceneObject& o) {
            if (!o.isDeleted() && o.get<Fruit>()) {
                ++n;
            }
        });
        return n;
    }

    // Follows the context's pointer without a null check, so it may only be called while the play
    // scene is open; leaving that scene sets the pointer to null.
    FruitSpawner& spawner() { return *game::context().parts.board; }

    TestRunner run;
};

TEST(BoardKinds, CountFollowsLevelWithDistinctKindsBelowTheWildFruit) {
    struct Case {
        std::int32_t level;
        std::size_t kinds;
    };
    // The levels stand on both sides of each step: 110 still has six kinds and 111 has seven, 160
    // still seven and 161 eight.
    const Case cases[] = {{1, 6}, {110, 6}, {111, 7}, {160, 7}, {161, 8}, {400, 8}};
    Board board(1);
    board.run.step();
    for (const Case& c : cases) {
        // The level is changed in the live record, and each draw reads it anew, so one board can
        // serve all the cases.
        game::play().record()->Level = c.level;
        for (int draw = 0; draw < 50; ++draw) {
            const std::vector<std::int32_t> kinds = board.spawner().drawKindsInPlay();
            ASSERT_EQ(kinds.size(), c.kinds) << "level " << c.level;
            // The set drops duplicates, so equal sizes mean that no kind was drawn twice. Being
            // sorted, it also gives the lowest kind at begin and the highest at rbegin; a highest
            // of 7 keeps the wild fruit, kind 8, out. The size assertion above keeps both from
            // being read on an empty set.
            const std::set<std::int32_t> distinct(kinds.begin(), kinds.end());
            EXPECT_EQ(distinct.size(), kinds.size()) << "level " << c.level;
            EXPECT_GE(*distinct.begin(), 0);
            EXPECT_LE(*distinct.rbegin(), 7) << "level " << c.level;
        }
    }
}

TEST(BoardKinds, DrawOrderIsRandom) {
    Board board(1);
    board.run.step();
    std::set<std::int32_t> firsts;
    for (int draw = 0; draw < 100; ++draw) {
        firsts.insert(board.spawner().drawKindsInPlay().front());
    }
    // A level 1 draw holds only six of the eight kinds, so seeing all eight in first place shows
    // that neither the choice nor the order is fixed. With even odds, a given kind would miss
    // first place in 100 draws about 1.6 times in a million, and the fixed seed keeps the outcome
    // the same each time.
    EXPECT_EQ(firsts.size(), 8u);
}

TEST(BoardSpawn, NothingBeforeTheFirstFrameThenAFullBoard) {
    Board board(5);
    ASSERT_NE(game::context().parts.board, nullptr);
    EXPECT_TRUE(board.spawner().kindsInPlay.empty());
    EXPECT_EQ(board.fruitObjects(), 0);

    board.run.step();
    FruitSpawner& s = board.spawner();
    EXPECT_EQ(s.kindsInPlay.size(), 6u);
    // Collects addresses, not kinds: 49 different ones at the end prove that no object was put
    // into two cells.
    std::set<const rt::SceneObject*> seen;
    for (int x = 0; x < FruitSpawner::SIZE; ++x) {
        for (int y = 0; y < FruitSpawner::SIZE; ++y) {
            rt::SceneObject* o = s.cells[x][y];
            ASSERT_NE(o, nullptr) << x << "," << y;
            seen.insert(o);
            const Fruit& f = *o->get<Fruit>();
            EXPECT_EQ(f.cellPosition, (rt::Vec2{float(x), float(y)}));
            EXPECT_EQ(o->tag(), "fruit");
            EXPECT_EQ(f.power, 0);
            EXPECT_FALSE(f.becomesPowerFruit);
            EXPECT_EQ(o->parent(), s.fruitParent);
            EXPECT_EQ(o->transform().localScale(), (rt::Vec3{1.0f, 1.0f, 1.0f}));
            // Columns are 0.658 apart and rows 0.65, so the two axes must not share one step. The
            // position is local to the board's parent.
            EXPECT_NEAR(o->transform().localPosition().x, -1.98f + 0.658f * x, 1e-5f);
            EXPECT_NEAR(o->transform().localPosition().y, -1.92f + 0.65f * y, 1e-5f);
            EXPECT_EQ(o->transform().localPosition().z, 0.0f);
            // The pictures follow the kind.
            EXPECT_EQ(f.RenderSprite->sprite(), s.pictures[f.kind]);
            EXPECT_EQ(f.SelectSprite->sprite(), s.highlightPictures[f.kind]);
            // A fruit of the first fill is already at rest: its mover is off and its highlight
            // child is hidden.
            EXPECT_FALSE(f.Move->enabled());
            EXPECT_FALSE(o->child(1)->activeSelf());
        }
    }
    EXPECT_EQ(seen.size(), 49u);
    for (const auto& list : s.returning) {
        EXPECT_TRUE(list.empty());
    }
}

TEST(BoardSpawn, CornerCellsStandAtTheBoardEdges) {
    Board board(1);
    board.run.step();
    const FruitSpawner& s = board.spawner();
    struct Case {
        int x, y;
        rt::Vec3 local;
    };
    // The far corner is written out instead of computed: -1.98 + 6 * 0.658 = 1.968 and -1.92 + 6 *
    // 0.65 = 1.98.
    const Case cases[] = {{0, 0, {-1.98f, -1.92f, 0.0f}}, {6, 6, {1.968f, 1.98f, 0.0f}}};
    for (const Case& c : cases) {
        const rt::Transform& t = s.cells[c.x][c.y]->transform();
        EXPECT_NEAR(t.localPosition().x, c.local.x, 1e-5f);
        EXPECT_NEAR(t.localPosition().y, c.local.y, 1e-5f);
        // The world position adds the parent's offset, so the far corner stands at 2.468, 2.98. A
        // fruit placed without its parent would fail here.
        EXPECT_NEAR(t.position().x, c.local.x + kBoardAt.x, 1e-5f);
        EXPECT_NEAR(t.position().y, c.local.y + kBoardAt.y, 1e-5f);
    }
}

TEST(BoardSpawn, FirstBoardShowsOnlyTheFirstSixKinds) {
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        // Level 200 has eight kinds in play, so the first six are a true subset. At a level with
        // six kinds this test could not fail. Several seeds are tried because one lucky layout
        // could hide a late kind.
        Board board(200, seed);
        board.run.step();
        const FruitSpawner& s = board.spawner();
        ASSERT_EQ(s.kindsInPlay.size(), 8u);
        const std::set<std::int32_t> allowed(s.kindsInPlay.begin(), s.kindsInPlay.begin() + 6);
        std::set<std::int32_t> shown;
        for (const auto& column : s.cells) {
            for (const rt::SceneObject* o : column) {
                shown.insert(o->get<Fruit>()->kind);
            }
        }
        EXPECT_LE(shown.size(), 6u) << "seed " << seed;
        // std::includes needs both ranges sorted, which the sets provide. Fewer than six kinds may
        // show up by chance, so the test asks for a subset and not for equality.
        EXPECT_TRUE(std::includes(allowed.begin(), allowed.end(), shown.begin(), shown.end()))
            << "seed " << seed;
    }
}

TEST(BoardSpawn, FortyNineFruitsAreMadeOnceAndNeverMore) {
    Board board(120);
    board.run.step();
    EXPECT_EQ(board.fruitObjects(), 49);
    // Taken after the fill. The total also catches extra objects that carry no Fruit and would
    // escape the count of fruits.
    const std::size_t objects = board.run.world().objectCount();
    board.run.step(120);
    EXPECT_EQ(board.fruitObjects(), 49);
    EXPECT_EQ(board.run.world().objectCount(), objects);
}

TEST(BoardSpawn, SpawnerLetsGoWhenThePlaySceneEnds) {
    Board board(1);
    board.run.step();
    board.run.world().registerScene("MapsScene", [](rt::World& w) { w.create("Map"); });
    board.run.open("MapsScene");
    // The context outlives the scene, so a pointer that stayed set would lead to a destroyed
    // spawner.
    EXPECT_EQ(game::context().parts.board, nullptr);
}

TEST(FruitPiece, TemplateCarriesItsPartsAndWiring) {
    Board board(1);
    // The first step makes the fruits; the second makes sure that each has had a first frame of
    // its own, in which it looks up its highlight animation.
    board.run.step(2);
    const FruitSpawner& s = board.spawner();
    rt::SceneObject& o = *s.cells[2][3];
    const Fruit& f = *o.get<Fruit>();

    ASSERT_EQ(o.childCount(), 2);
    rt::SceneObject& render = *o.child(0);
    rt::SceneObject& selected = *o.child(1);
    EXPECT_EQ(render.name(), "render");
    EXPECT_EQ(selected.name(), "Selected");
    // The links must lead to the parts of this very copy. One still pointing into the template
    // would change the wrong object.
    EXPECT_EQ(f.RenderSprite, render.get<rt::SpriteRenderer>());
    EXPECT_EQ(f.SelectSprite, selected.get<rt::SpriteRenderer>());
    EXPECT_EQ(f.RenderAnimation, o.get<rt::Animation>());
    ASSERT_NE(f.RenderAnimation->clip("fruit"), nullptr);
    EXPECT_FALSE(f.RenderAnimation->isPlaying());
    // Found on the fruit's first frame even though the highlight starts hidden.
    EXPECT_EQ(f.highlightAnimation, selected.get<rt::Animation>());
    ASSERT_NE(f.highlightAnimation, nullptr);
    EXPECT_NE(f.highlightAnimation->clip("FruitSelected"), nullptr);
    EXPECT_EQ(f.Move, o.get<FruitMove>());
    EXPECT_EQ(f.Move->f, &f);
    EXPECT_EQ(f.Move->speed, 7.5f);
    EXPECT_FALSE(f.Move->FLAG);

    const auto* circle = o.get<rt::CircleCollider2D>();
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR(circle->radius(), 0.31f, 1e-6f);
}

TEST(FruitPiece, PointerFindsTheFruitOfItsCellAndNothingBetweenCells) {
    Board board(1);
    board.run.step();
    const FruitSpawner& s = board.spawner();
    auto& physics = rt::engine().physics();
    const rt::Vec3 centre = s.cells[3][4]->transform().position();
    // The point is about 0.283 from the centre (0.2 on both axes), just inside the 0.31 radius.
    // The halfway point below is about 0.462 away from both centres.
    const rt::Collider2D* hit = physics.overlapPoint({centre.x + 0.2f, centre.y - 0.2f});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(&hit->object(), s.cells[3][4]);
    // Halfway to the diagonal neighbour lies outside both fruits.
    EXPECT_EQ(physics.overlapPoint({centre.x + 0.329f, centre.y + 0.325f}), nullptr);
}

TEST(FruitPiece, SpritesAreTheNineNamedKindsWildLast) {
    // No frame is run, because the pictures are set while the scene is built. The index into both
    // lists is the fruit's kind.
    Board board(1);
    const FruitSpawner& s = board.spawner();
    for (std::size_t i = 0; i < assets::kFruit.size(); ++i) {
        ASSERT_NE(s.pictures[i], nullptr);
        ASSERT_NE(s.highlightPictures[i], nullptr);
        EXPECT_EQ(s.pictures[i]->name, assets::kFruit[i]);
        EXPECT_EQ(s.highlightPictures[i]->name, assets::kFruitHold[i]);
    }
}

} // namespace
