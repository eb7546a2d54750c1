// Fitting the 720 x 1280 layout to other screens: the width scale, the sprite stretch, the
// sorting defaults and the aspect-ratio search, on the worked examples.
#include "TestWorld.h"
#include "layout/AutoStretchSprite.h"
#include "layout/MultiResolution.h"
#include "layout/ScreenRatio.h"
#include "layout/SortingLayerExposer.h"
#include "runtime/Engine.h"
#include "runtime/Renderers.h"
#include "runtime/Sprite.h"

#include <gtest/gtest.h>

using namespace testing_support;

// The factor is the screen's width divided by the width a 9:16 screen of the same height would
// have, so a screen that is exactly 9:16 leaves the scale alone.
TEST(MultiResolution, ScalesByTheWidthAgainstANineBySixteenScreenOfTheSameHeight) {
    struct Case {
        int w, h;
        float factor;
    };
    // For 1080 x 2340, a 9:16 screen would be 2340 * 9 / 16 = 1316.25 wide, so the object shrinks
    // to about 0.82. For 1536 x 2048 it would be 1152 wide, so the object grows by 4/3.
    for (const Case c : {Case{1080, 1920, 1.0f}, Case{720, 1280, 1.0f},
                         Case{1080, 2340, 1080.0f / 1316.25f}, Case{1536, 2048, 4.0f / 3.0f}}) {
        SCOPED_TRACE(c.w);
        TestRunner run({.engine = {.screenWidth = c.w, .screenHeight = c.h}});
        run.world().registerScene("S", [](rt::World& w) {
            auto& o = w.create("Fitted");
            // Three different scales, so that mixing up the axes shows. The z of 5 must end as 1,
            // neither kept nor multiplied by the factor.
            o.transform().setLocalScale({2.0f, 3.0f, 5.0f});
            o.add<MultiResolution>();
        });
        run.open("S");
        run.step(2);
        const rt::Vec3 s = run.world().find("Fitted")->transform().localScale();
        EXPECT_FLOAT_EQ(s.x, 2.0f * c.factor);
        EXPECT_FLOAT_EQ(s.y, 3.0f * c.factor);
        EXPECT_FLOAT_EQ(s.z, 1.0f); // whatever it was
        // Applied once: a later screen size is not followed.
        run.engine().screen().setSize(c.w * 2, c.h);
        // Doubling the width at the same height would double the factor, so a component that
        // followed the screen would fail the check below.
        run.step(2);
        EXPECT_FLOAT_EQ(run.world().find("Fitted")->transform().localScale().x, 2.0f * c.factor);
    }
}

// The view is 10 units high and 10 * 720 / 1280 = 5.625 wide. With the aspect kept, the 2 x 1
// sprite compares 5.625 / 2 with 10 / 1 and uses 10, which expects a scale of 20 by 10. The 1 x 2
// sprite compares 5.625 with 5 and uses 5.625, which expects 5.625 by 11.25.
TEST(AutoStretchSprite, FillsTheCameraViewStretchedOrByTheLargerFactor) {
    struct Case {
        rt::Vec2 sprite;
        bool keepAspect;
        rt::Vec2 scale;
    };
    // A 720 x 1280 screen: the camera's view is 5.625 x 10 world units.
    const Case cases[] = {{{1.0f, 1.0f}, false, {5.625f, 10.0f}},
                          {{2.0f, 1.0f}, true, {20.0f, 10.0f}},
                          {{1.0f, 2.0f}, true, {5.625f, 11.25f}}};
    for (const Case& c : cases) {
        TestRunner run;
        // The renderer is given this sprite's address. A plain local declared after the runner
        // would be destroyed before it, while a static one outlives the world that refers to it.
        static rt::Sprite picture;
        // Being static, the sprite carries over from one case to the next, so it is reset before
        // the case's size goes in.
        picture = rt::Sprite{};
        picture.size = c.sprite;
        run.world().registerScene("S", [&](rt::World& w) {
            auto& o = w.create("Backdrop");
            o.add<rt::SpriteRenderer>(&picture);
            o.add<AutoStretchSprite>().KeepAspectRatio = c.keepAspect;
        });
        run.open("S");
        run.step();
        const rt::Vec3 s = run.world().find("Backdrop")->transform().localScale();
        EXPECT_FLOAT_EQ(s.x, c.scale.x);
        EXPECT_FLOAT_EQ(s.y, c.scale.y);
        EXPECT_FLOAT_EQ(s.z, 1.0f);
    }
}

// The camera's view changes after the first fit, and only the component with ExecuteOnUpdate set
// may answer.
TEST(AutoStretchSprite, RefitsOnFixedStepsOnlyWhenAsked) {
    for (const bool onUpdate : {false, true}) {
        TestRunner run;
        static rt::Sprite picture;
        picture.size = {1.0f, 1.0f};
        run.world().registerScene("S", [&](rt::World& w) {
            auto& o = w.create("Backdrop");
            o.add<rt::SpriteRenderer>(&picture);
            // The aspect is kept (the default): a square picture fits the view's height.
            o.add<AutoStretchSprite>().ExecuteOnUpdate = onUpdate;
        });
        run.open("S");
        run.step();
        EXPECT_FLOAT_EQ(run.world().find("Backdrop")->transform().localScale().y, 10.0f);
        // The orthographic size is half the view's height, so 10 makes the view 20 units high,
        // twice what the first fit saw.
        run.engine().camera().setOrthographicSize(10.0f);
        // A fixed step need not fall on every frame, so one frame might not be enough to show a
        // refit.
        run.step(10);
        EXPECT_FLOAT_EQ(run.world().find("Backdrop")->transform().localScale().y,
                        onUpdate ? 20.0f : 10.0f);
    }
}

TEST(SortingLayerExposer, GivesItsMeshRendererTheLayerAndOrderChosen) {
    TestRunner run;
    run.world().registerScene("S", [](rt::World& w) {
        auto& plain = w.create("Plain");
        plain.add<rt::MeshRenderer>();
        plain.add<SortingLayerExposer>();
        auto& chosen = w.create("Chosen");
        auto& mesh = chosen.add<rt::MeshRenderer>();
        // Starting from a name that is neither the default nor the chosen one proves that
        // "Effects" comes from the exposer.
        mesh.setSortingLayerName("Elsewhere");
        auto& exposer = chosen.add<SortingLayerExposer>();
        exposer.SortingLayerName = "Effects";
        exposer.SortingOrder = 7;
        // The fields are set after the component is added, so switching it off and on gives it an
        // enabling that sees the chosen values.
        exposer.setEnabled(false);
        exposer.setEnabled(true);
    });
    run.open("S");
    run.step();
    // An exposer whose fields were left alone must give the defaults, layer "Default" and order 0.
    const auto* plain = run.world().find("Plain")->get<rt::MeshRenderer>();
    EXPECT_EQ(plain->sortingLayerName(), "Default");
    EXPECT_EQ(plain->sortingOrder(), 0);
    const auto* chosen = run.world().find("Chosen")->get<rt::MeshRenderer>();
    EXPECT_EQ(chosen->sortingLayerName(), "Effects");
    EXPECT_EQ(chosen->sortingOrder(), 7);
}

TEST(AspectRatio, FindsTheSmallestWholeNumberRatio) {
    struct Case {
        int x, y;
        rt::Vec2 ratio;
    };
    // 1920 x 1080 divides by 120 to give 16:9, and 800 x 480 by 160 to give 5:3. The last row
    // holds the zeros: no width gives 0:1, but no height gives 0:0, not the 1:0 that dividing 7
    // and 0 by their common divisor would give.
    const Case cases[] = {{1920, 1080, {16, 9}}, {1080, 1920, {9, 16}}, {1536, 2048, {3, 4}},
                          {800, 480, {5, 3}},    {1280, 720, {16, 9}},  {720, 1280, {9, 16}},
                          {0, 5, {0, 1}},        {7, 0, {0, 0}},        {0, 0, {0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "x" + std::to_string(c.y));
        const rt::Vec2 r = AspectRatio::GetAspectRatio(c.x, c.y);
        EXPECT_FLOAT_EQ(r.x, c.ratio.x);
        EXPECT_FLOAT_EQ(r.y, c.ratio.y);
        // The overload taking a vector must agree with the one taking whole numbers, zeros
        // included.
        const rt::Vec2 v =
            AspectRatio::GetAspectRatio(rt::Vec2{static_cast<float>(c.x), static_cast<float>(c.y)});
        EXPECT_FLOAT_EQ(v.x, c.ratio.x);
        EXPECT_FLOAT_EQ(v.y, c.ratio.y);
    }
}

TEST(AspectRatio, LogsOneLineWhenAsked) {
    TestRunner run;
    // Lines are counted from here, so whatever the runner logged while starting does not matter.
    const std::size_t before = run.log().lines().size();
    AspectRatio::GetAspectRatio(1920, 1080);
    EXPECT_EQ(run.log().lines().size(), before);
    const rt::Vec2 r = AspectRatio::GetAspectRatio(720, 1280, true);
    EXPECT_FLOAT_EQ(r.x, 9.0f);
    EXPECT_FLOAT_EQ(r.y, 16.0f);
    // Fatal on purpose: without a new line, the check on the last one below would read the wrong
    // line, or an empty log.
    ASSERT_EQ(run.log().lines().size(), before + 1);
    EXPECT_EQ(run.log().lines().back(), "Aspect ratio is 9:16 (Resolution: 720x1280)");
}
