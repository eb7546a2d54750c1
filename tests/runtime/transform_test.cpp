// Transforms: world placement through parents, keep-world re-parenting, children.
#include "TestWorld.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {
// Small hierarchies are built in a fresh TestRunner world, then local and world values are
// compared with placements worked out by hand. Positions go through expectNear with a tolerance of
// 1e-4 on each axis, because rotation and scaling leave rounding errors; its text names the
// failing step. Several tests depend on order: a value is read, an ancestor or parent is changed,
// and the value is read again.
void expectNear(rt::Vec3 a, rt::Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}
} // namespace

TEST(Transform, WorldPlacementComposesParents) {
    TestRunner run;
    rt::World& w = run.world();
    auto& board = w.create("board");
    board.transform().setLocalPosition({1.0f, 2.0f, 0.0f});
    board.transform().setLocalScale({2.0f, 2.0f, 1.0f});
    board.transform().setLocalEulerAngles({0.0f, 0.0f, 90.0f});
    auto& fruit = w.create("fruit", &board);
    fruit.transform().setLocalPosition({1.0f, 0.0f, 0.5f});
    fruit.transform().setLocalEulerAngles({0.0f, 0.0f, 45.0f});
    // The parent's scale comes first, then its rotation, then its position: (1, 0) doubles to (2,
    // 0), turns by 90 degrees to (0, 2), and moves by (1, 2) to (1, 4). Depth is scaled by 1 and
    // stays 0.5.
    expectNear(fruit.transform().position(), {1.0f, 4.0f, 0.5f}, "rotated and scaled");
    EXPECT_FLOAT_EQ(fruit.transform().eulerAngles().z, 135.0f);
    EXPECT_FLOAT_EQ(fruit.transform().lossyScale().x, 2.0f);

    // This is the board's own world position, so the local position must come out as zero whatever
    // the board's angle and scale.
    fruit.transform().setPosition({1.0f, 2.0f, 0.0f});
    expectNear(fruit.transform().localPosition(), {0.0f, 0.0f, 0.0f}, "set world position");
}

// World values are kept once worked out: a change to any ancestor, by any setter, must show in a
// descendant read before it.
TEST(Transform, ADescendantReadBeforeAnAncestorChangesSeesTheChange) {
    struct Case {
        const char* what;
        // A plain function pointer takes only lambdas without captures, so both transforms are
        // passed in and cases that do not need the second ignore it.
        void (*change)(rt::Transform& root, rt::Transform& other);
        rt::Vec3 position;
        float angle;
        float scale;
    };
    // The expected values are the leaf's, which starts at (1, 0, 0) under an unmoved root. Turning
    // the root by 90 degrees brings it to (0, 1, 0), doubling the scale to (2, 0, 0), and a parent
    // at x = 5 to (6, 0, 0).
    const Case cases[] = {
        {"local position",
         [](rt::Transform& r, rt::Transform&) {
             r.setLocalPosition({3, 0, 0});
         },
         {4, 0, 0},
         0,
         1},
        {"world position",
         [](rt::Transform& r, rt::Transform&) {
             r.setPosition({0, 3, 0});
         },
         {1, 3, 0},
         0,
         1},
        {"angles",
         [](rt::Transform& r, rt::Transform&) {
             r.setLocalEulerAngles({0, 0, 90});
         },
         {0, 1, 0},
         90,
         1},
        {"world angles",
         [](rt::Transform& r, rt::Transform&) {
             r.setEulerAngles({0, 0, 90});
         },
         {0, 1, 0},
         90,
         1},
        {"scale",
         [](rt::Transform& r, rt::Transform&) {
             r.setLocalScale({2, 2, 1});
         },
         {2, 0, 0},
         0,
         2},
        {"new parent",
         [](rt::Transform& r, rt::Transform& other) { r.setParent(&other, false); },
         {6, 0, 0},
         0,
         1},
    };
    // Each case gets its own world, so one change cannot carry over into the next.
    for (const Case& c : cases) {
        TestRunner run;
        rt::World& w = run.world();
        auto& other = w.create("other");
        other.transform().setLocalPosition({5, 0, 0});
        auto& root = w.create("root");
        // The object in between makes the change pass through two levels, not just to a direct
        // child.
        auto& middle = w.create("middle", &root);
        auto& leaf = w.create("leaf", &middle);
        leaf.transform().setLocalPosition({1, 0, 0});
        // These reads must stay ahead of the change. Without them nothing has been worked out yet,
        // and a stale value could not show up.
        expectNear(leaf.transform().position(), {1, 0, 0}, c.what); // worked out and kept
        EXPECT_FLOAT_EQ(leaf.transform().eulerAngles().z, 0.0f) << c.what;
        EXPECT_FLOAT_EQ(leaf.transform().lossyScale().x, 1.0f) << c.what;
        c.change(root.transform(), other.transform());
        expectNear(leaf.transform().position(), c.position, c.what);
        EXPECT_FLOAT_EQ(leaf.transform().eulerAngles().z, c.angle) << c.what;
        EXPECT_FLOAT_EQ(leaf.transform().lossyScale().x, c.scale) << c.what;
    }
}

TEST(Transform, ReparentingKeepsTheWorldPlacementUnlessAskedNot) {
    TestRunner run;
    rt::World& w = run.world();
    auto& screen = w.create("GameScreen");
    screen.transform().setLocalPosition({0.0f, 1.0f, 0.0f});
    screen.transform().setLocalScale({0.5f, 0.5f, 1.0f});
    auto& effect = w.create("blast");
    effect.transform().setLocalPosition({2.0f, 2.0f, -1.0f});
    effect.transform().setLocalEulerAngles({0.0f, 0.0f, 30.0f});
    // Keeping the world placement means undoing the parent's: x is (2 - 0) / 0.5 = 4, y is (2 - 1)
    // / 0.5 = 2, and the scale is 1 / 0.5 = 2.
    effect.setParent(&screen, true);
    expectNear(effect.transform().position(), {2.0f, 2.0f, -1.0f}, "kept world");
    expectNear(effect.transform().localPosition(), {4.0f, 2.0f, -1.0f}, "local changed");
    EXPECT_FLOAT_EQ(effect.transform().localScale().x, 2.0f);
    EXPECT_FLOAT_EQ(effect.transform().eulerAngles().z, 30.0f);

    auto& other = w.create("other");
    // With false the local position stays zero, so the object jumps to the parent's origin at (0,
    // 1, 0).
    other.setParent(&screen, false);
    expectNear(other.transform().position(), {0.0f, 1.0f, 0.0f}, "local kept");
}

TEST(Transform, ChildrenByIndexAndNameAndActivityInheritance) {
    TestRunner run;
    rt::World& w = run.world();
    auto& fruit = w.create("fruit");
    auto& render = w.create("render", &fruit);
    auto& selected = w.create("Selected", &fruit);
    EXPECT_EQ(fruit.childCount(), 2);
    EXPECT_EQ(fruit.child(0), &render);
    EXPECT_EQ(fruit.child(1), &selected);
    // An index past the end gives null instead of failing.
    EXPECT_EQ(fruit.child(2), nullptr);
    EXPECT_EQ(fruit.findChild("Selected"), &selected);
    EXPECT_EQ(fruit.findChild("missing"), nullptr);

    // Only the parent is switched off. The child is inactive through it, and is active again as
    // soon as it is detached.
    fruit.setActive(false);
    EXPECT_FALSE(selected.activeInHierarchy());
    selected.setParent(nullptr);
    EXPECT_TRUE(selected.activeInHierarchy());
    EXPECT_EQ(fruit.childCount(), 1);
    // An object cannot become a child of its own child.
    render.setParent(nullptr);
    fruit.setParent(&render);
    // The call is ignored and both parent links stay as they were; accepting it would close a loop
    // that a walk up the parents never leaves.
    render.setParent(&fruit);
    EXPECT_EQ(fruit.parent(), &render);
    EXPECT_EQ(render.parent(), nullptr);
}

TEST(Transform, TemplatesGiveTheirOwnPlacementAndBuildTheirChildren) {
    TestRunner run;
    run.world().registerScene("S", [](rt::World&) {});
    run.open("S");
    rt::Template page{.name = "Group",
                      .position = {0.0f, 0.5f, 1.0f},
                      .scale = {0.9f, 0.9f, 1.0f},
                      .build = [](rt::SceneObject& o) {
                          // The callback receives the new object itself, so each instance gets its
                          // own tag and child.
                          o.setTag("page");
                          o.world().create("Item", &o);
                      }};
    rt::SceneObject& a = run.world().instantiate(page);
    EXPECT_EQ(a.name(), "Group");
    EXPECT_EQ(a.tag(), "page");
    EXPECT_EQ(a.childCount(), 1);
    EXPECT_FLOAT_EQ(a.transform().localPosition().y, 0.5f);
    EXPECT_FLOAT_EQ(a.transform().localScale().x, 0.9f);
    // A position and angles given here replace the template's own: x is 5.7, not 0.
    rt::SceneObject& b = run.world().instantiate(page, {5.7f, 0.5f, 1.0f}, {0.0f, 0.0f, 90.0f});
    EXPECT_FLOAT_EQ(b.transform().position().x, 5.7f);
    EXPECT_FLOAT_EQ(b.transform().eulerAngles().z, 90.0f);
}
