// The point hit test, collider press/release dispatch and the camera conversions.
#include "TestWorld.h"
#include "runtime/Collider.h"
#include "runtime/Engine.h"
#include "runtime/Renderers.h"
#include "runtime/Widgets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace testing_support;
using ::testing::ElementsAre;

namespace {

// Makes a one-unit square collider at the given position, with a sprite renderer on the same
// object whose layer and order place it in front of or behind the others. The object is returned
// so that a test can add its own component in the same expression.
rt::SceneObject& box(rt::World& w, const std::string& name, rt::Vec3 at, int layer = 0,
                     int order = 0) {
    auto& o = w.create(name);
    o.transform().setLocalPosition(at);
    o.add<rt::BoxCollider2D>(rt::Vec2{1.0f, 1.0f});
    auto& r = o.add<rt::SpriteRenderer>();
    r.setSortingLayer(layer);
    r.setSortingOrder(order);
    return o;
}

} // namespace

TEST(HitTest, TheColliderDrawnInFrontWins) {
    struct Case {
        const char* what;
        int layerA, orderA;
        float zA;
        int layerB, orderB;
        float zB;
        const char* winner;
    };
    // Each row lets "a" win on one key while "b" is ahead on a later one: layer 2 beats layer 1
    // although "b" has order 9 and lies nearer, and order 3 beats order 2 although "b" lies
    // nearer. Smaller z is nearer. In the last row all keys are equal and the object created
    // second wins.
    const Case cases[] = {
        {"higher layer", 2, 0, 0.0f, 1, 9, -5.0f, "a"},
        {"higher order", 1, 3, 0.0f, 1, 2, -5.0f, "a"},
        {"nearer z", 1, 0, -0.05f, 1, 0, 0.0f, "a"},
        {"tie: made later", 1, 0, 0.0f, 1, 0, 0.0f, "b"},
    };
    for (const Case& c : cases) {
        TestRunner run;
        run.engine().sortingLayers().define({"Back", "Default", "Front"});
        run.world().registerScene("S", [&](rt::World& w) {
            box(w, "a", {0.0f, 0.0f, c.zA}, c.layerA, c.orderA);
            box(w, "b", {0.2f, 0.2f, c.zB}, c.layerB, c.orderB);
        });
        run.open("S");
        run.step();
        // The point lies in both squares: "a" spans -0.5 to 0.5 on each axis and "b" -0.3 to 0.7,
        // so only the drawing order can decide.
        rt::Collider2D* hit = run.engine().physics().overlapPoint({0.1f, 0.1f});
        ASSERT_NE(hit, nullptr) << c.what;
        EXPECT_EQ(hit->object().name(), c.winner) << c.what;
    }
}

TEST(HitTest, ShapesFollowTheirTransformAndInactiveCollidersAreIgnored) {
    TestRunner run;
    rt::SceneObject* circle = nullptr;
    rt::SceneObject* turned = nullptr;
    run.world().registerScene("S", [&](rt::World& w) {
        circle = &w.create("circle");
        circle->transform().setLocalPosition({2.0f, 0.0f, 0.0f});
        // Uneven on purpose: the larger scale sets the radius in all directions, so the circle
        // reaches 1.0 upwards too, where the scale is only 1.
        circle->transform().setLocalScale({2.0f, 1.0f, 1.0f});
        circle->add<rt::CircleCollider2D>(0.5f);
        turned = &w.create("turned");
        turned->transform().setLocalPosition({-2.0f, 0.0f, 0.0f});
        turned->transform().setLocalEulerAngles({0.0f, 0.0f, 90.0f});
        // Turned by 90 degrees, the 2 by 0.2 box spans y from -1 to 1 and x from -2.1 to -1.9. The
        // point at x -2.9 would be inside it only if the turn were ignored.
        turned->add<rt::BoxCollider2D>(rt::Vec2{2.0f, 0.2f});
    });
    run.open("S");
    auto& physics = run.engine().physics();
    EXPECT_EQ(physics.overlapPoint({2.0f, 0.95f}), circle->get<rt::Collider2D>()); // radius 0.5 x 2
    EXPECT_EQ(physics.overlapPoint({2.0f, 1.05f}), nullptr);
    EXPECT_EQ(physics.overlapPoint({-2.0f, 0.9f}), turned->get<rt::Collider2D>()); // now tall
    EXPECT_EQ(physics.overlapPoint({-2.9f, 0.0f}), nullptr);
    circle->setActive(false);
    EXPECT_EQ(physics.overlapPoint({2.0f, 0.0f}), nullptr);
    // Shown again first, so that the next miss can come only from the disabled collider and not
    // from its hidden object.
    circle->setActive(true);
    circle->get<rt::Collider2D>()->setEnabled(false);
    EXPECT_EQ(physics.overlapPoint({2.0f, 0.0f}), nullptr);
}

// A collider keeps its world shape between hit tests: moving its parent, or changing its radius
// or offset, must move what it holds at once.
TEST(HitTest, ACircleFollowsItsParentRadiusAndOffsetBetweenTwoTests) {
    TestRunner run;
    rt::SceneObject* board = nullptr;
    rt::CircleCollider2D* fruit = nullptr;
    run.world().registerScene("S", [&](rt::World& w) {
        board = &w.create("board");
        fruit = &w.create("fruit", board).add<rt::CircleCollider2D>(0.5f);
    });
    run.open("S");
    auto& physics = run.engine().physics();
    // This first test must come before the changes: it gives the collider a world shape to keep,
    // which the later checks would find stale if a change did not reach it.
    ASSERT_EQ(physics.overlapPoint({0.0f, 0.0f}), fruit);
    // Only the parent moves; the fruit's own local position stays at zero.
    board->transform().setLocalPosition({3.0f, 0.0f, 0.0f});
    EXPECT_EQ(physics.overlapPoint({0.0f, 0.0f}), nullptr);
    EXPECT_EQ(physics.overlapPoint({3.0f, 0.0f}), fruit);
    // Around x 3 the circle now starts at x 1, so 1.5 is inside; with the old radius of 0.5 it
    // would be a miss.
    fruit->setRadius(2.0f);
    EXPECT_EQ(physics.overlapPoint({1.5f, 0.0f}), fruit);
    // The offset brings the centre back to the origin. The point at 1.5 above it is now inside,
    // and the one near x 3, which the circle held before, is not.
    fruit->setOffset({-3.0f, 0.0f});
    EXPECT_EQ(physics.overlapPoint({0.0f, 1.5f}), fruit);
    EXPECT_EQ(physics.overlapPoint({3.0f, 1.9f}), nullptr);
}

TEST(Input, PressGoesToTheColliderUnderThePointerAndItsReleaseFollowsItAnywhere) {
    Journal j; // outlives the runner: destroy hooks write to it
    TestRunner run;
    run.world().registerScene("S", [&](rt::World& w) {
        box(w, "retry", {0.0f, 0.0f, 0.0f}).add<Recorder>(j, "retry");
        box(w, "menu", {2.0f, 0.0f, 0.0f}).add<Recorder>(j, "menu");
    });
    run.open("S");
    run.step();
    // Drops whatever was recorded while the scene started, leaving only what the pointer causes.
    j.clear();
    run.pressWorld({0.1f, 0.0f});
    run.step();
    EXPECT_TRUE(run.engine().input().pointerWentDown());
    // The pointer slides onto "menu", which spans x 1.5 to 2.5, before it is let go. The release
    // must still reach "retry", which took the press, and "menu" must hear nothing.
    run.moveWorld({2.0f, 0.0f});
    run.step();
    EXPECT_TRUE(run.engine().input().pointerHeld());
    run.release();
    run.step();
    EXPECT_TRUE(run.engine().input().pointerWentUp());
    EXPECT_THAT(only(j, "press"), ElementsAre("retry.press"));
    EXPECT_THAT(only(j, "release"), ElementsAre("retry.release"));

    // A press on nothing releases nothing.
    j.clear();
    run.pressWorld({-2.0f, -3.0f});
    run.step();
    // Let go over "menu", which took no press and so gets no release.
    run.moveWorld({2.0f, 0.0f});
    run.release();
    run.step();
    EXPECT_TRUE(only(j, "press").empty());
    EXPECT_TRUE(only(j, "release").empty());
}

TEST(Input, AShownPanelTakesEveryPressFromWhatIsDrawnBehindIt) {
    Journal j;
    TestRunner run;
    rt::SceneObject* panel = nullptr;
    int underClicks = 0;
    int panelClicks = 0;
    run.world().registerScene("S", [&](rt::World& w) {
        box(w, "board", {0.0f, 0.0f, 0.0f}).add<Recorder>(j, "board");
        auto& canvas = w.create("Canvas");
        canvas.add<rt::Canvas>();
        auto& under = w.create("under", &canvas);
        under.add<rt::WidgetRect>().size = {200.0f, 200.0f};
        under.add<rt::Button>().onClick = rt::Callback::fn([&] { ++underClicks; });
        panel = &w.create("panel", &canvas);
        auto& cover = panel->add<rt::WidgetRect>();
        cover.fill = true;
        // The backdrop has no button of its own; this flag alone makes it stop presses from
        // reaching the widgets and colliders behind it.
        cover.takesPresses = true;
        // The panel's own control, drawn after (in front of) its backdrop.
        auto& ok = w.create("ok", panel);
        ok.add<rt::WidgetRect>().size = {100.0f, 100.0f};
        ok.transform().setLocalPosition({0.0f, 300.0f, 0.0f});
        ok.add<rt::Button>().onClick = rt::Callback::fn([&] { ++panelClicks; });
        // Hidden at first, so that the first tap shows what the same point reaches without the
        // panel.
        panel->setActive(false);
    });
    run.open("S");
    run.step();
    const rt::Vec2 middle = run.toScreen({0.0f, 0.0f});
    // Adds the control's 300 layout units as pixels, which relies on the test screen drawing about
    // one pixel per unit; the control is 100 high, so the tap has 50 to spare either way.
    const rt::Vec2 okAt{middle.x, middle.y + 300.0f};
    auto tap = [&](rt::Vec2 at) {
        run.press(at);
        run.step();
        run.release();
        run.step();
    };

    tap(middle);
    // With no panel up, one tap reaches both the collider in the world and the button over it,
    // since a plain button does not keep the press from the board.
    EXPECT_THAT(only(j, "press"), ElementsAre("board.press"));
    EXPECT_EQ(underClicks, 1);

    j.clear();
    panel->setActive(true);
    EXPECT_TRUE(run.engine().widgetTakesPressAt({middle.x, middle.y, 0.0f}));
    EXPECT_EQ(run.engine().objectAtScreen({middle.x, middle.y, 0.0f}), nullptr);
    tap(middle);
    tap(okAt);
    EXPECT_TRUE(only(j, "press").empty());
    // Still 1 from the tap made before the panel was shown.
    EXPECT_EQ(underClicks, 1);
    EXPECT_EQ(panelClicks, 1);

    // Pressed before the panel came up, released under it: no click.
    panel->setActive(false);
    run.press(middle);
    run.step();
    panel->setActive(true);
    run.release();
    run.step();
    EXPECT_EQ(underClicks, 1);
}

TEST(Input, TheBackKeyLastsOneFrame) {
    TestRunner run;
    run.world().registerScene("S", [](rt::World&) {});
    run.open("S");
    run.backKey();
    run.step();
    EXPECT_TRUE(run.engine().input().backKeyWentDown());
    // Nothing lets the key go in between: the next step clears the flag by itself.
    run.step();
    EXPECT_FALSE(run.engine().input().backKeyWentDown());
}

TEST(Camera, ConvertsScreenAndViewportPointsToWorld) {
    struct Case {
        int width, height;
        rt::Vec3 screen;
        rt::Vec3 world;
    };
    // The view is 10 units high at every screen shape and its width follows: 10 x 720 / 1280 =
    // 5.625, so the left edge is at -2.8125. The z of a screen point is its distance from the
    // camera, which stands at z -10, so 10 lands on z 0 and 0 stays at -10.
    const Case cases[] = {
        {720, 1280, {360.0f, 640.0f, 10.0f}, {0.0f, 0.0f, 0.0f}},
        {720, 1280, {0.0f, 0.0f, 10.0f}, {-2.8125f, -5.0f, 0.0f}},
        {720, 1280, {720.0f, 1280.0f, 0.0f}, {2.8125f, 5.0f, -10.0f}},
        {1080, 2340, {540.0f, 2340.0f, 10.0f}, {0.0f, 5.0f, 0.0f}},
        {1080, 2340, {1080.0f, 1170.0f, 10.0f}, {540.0f / 234.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        rt::Screen screen;
        screen.setSize(c.width, c.height);
        rt::Camera cam(screen);
        const rt::Vec3 w = cam.screenToWorld(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4) << c.width << "x" << c.height;
        EXPECT_NEAR(w.y, c.world.y, 1e-4);
        EXPECT_NEAR(w.z, c.world.z, 1e-4);
        const rt::Vec3 back = cam.worldToScreen(w);
        // Looser than the world check because this is in pixels: at 1280 high one unit is 128
        // pixels, so 0.01 pixel is just under 0.0001 unit.
        EXPECT_NEAR(back.x, c.screen.x, 1e-2);
        EXPECT_NEAR(back.y, c.screen.y, 1e-2);
    }
    rt::Screen screen;
    // No size is set here, so the results below also pin the default screen to the 720 by 1280
    // shape.
    rt::Camera cam(screen);
    // The top bar's anchor near the top edge of the design screen.
    const rt::Vec3 top = cam.viewportToWorld({0.5f, 0.975f, 0.0f});
    EXPECT_NEAR(top.x, 0.0f, 1e-5);
    // Viewport y runs from 0 at the bottom to 1 at the top: (0.975 - 0.5) x 10 = 4.75.
    EXPECT_NEAR(top.y, 4.75f, 1e-5);
    EXPECT_NEAR(top.z, -10.0f, 1e-5);
    EXPECT_FLOAT_EQ(cam.viewSize().x, 5.625f);
    EXPECT_FLOAT_EQ(cam.viewSize().y, 10.0f);
}
