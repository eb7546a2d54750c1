// Where the game's screen sits in a window: the shape a scene opens with, the screen of that
// shape placed in a window of another, and window points taken into the screen.
#include "TestWorld.h"
#include "runtime/ScreenFit.h"

#include <gtest/gtest.h>
#include <string>

namespace {

std::string text(rt::PixelSize s) {
    return std::to_string(s.w) + "x" + std::to_string(s.h);
}

} // namespace

TEST(ScreenFit, AScreenOpensWithTheWindowsShapeNarrowedToThreeByFour) {
    struct Case {
        rt::PixelSize window;
        rt::PixelSize shape;
    };
    const Case cases[] = {
        {{720, 1280}, {720, 1280}},   // 9:16 as it is
        {{1080, 2340}, {1080, 2340}}, // taller still
        {{1536, 2048}, {1536, 2048}}, // exactly 3:4, not narrowed by rounding
        {{1537, 2048}, {1536, 2048}}, // a pixel wider
        {{1920, 1080}, {810, 1080}},  // landscape: the full height, 3:4
        {{1000, 1000}, {750, 1000}},
        {{1, 1}, {1, 1}}, // too small to narrow: one pixel stays
        {{0, 0}, {0, 0}}, // minimised
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rt::openingShape(c.window), c.shape) << text(c.window);
    }
}

TEST(ScreenFit, AScreenKeepsItsShapeInAResizedWindowCentredBetweenBars) {
    struct Case {
        rt::PixelSize window;
        rt::PixelSize shape;
        rt::PixelRect screen;
    };
    const Case cases[] = {
        {{720, 1280}, {720, 1280}, {0, 0, 720, 1280}},    // the window it opened in
        {{1200, 900}, {675, 900}, {262, 0, 675, 900}},    // pillarboxed: bars left and right
        {{700, 1200}, {675, 900}, {0, 133, 700, 933}},    // made narrower: bars above and below
        {{701, 1200}, {675, 900}, {0, 132, 701, 935}},    // 934.67 high: rounded, not cut
        {{1440, 2560}, {720, 1280}, {0, 0, 1440, 2560}},  // the same shape, larger
        {{1081, 1920}, {1080, 1920}, {0, 0, 1080, 1920}}, // a pixel wider: a pixel of bar
        {{500, 500}, {0, 0}, {62, 0, 375, 500}},          // opened minimised: 3:4 now
        {{0, 0}, {720, 1280}, {0, 0, 0, 0}},              // minimised
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rt::placeScreen(c.window, c.shape), c.screen)
            << text(c.window) << " holding " << text(c.shape);
    }
}

TEST(ScreenFit, WindowPointsAreTakenIntoTheScreenFromItsBottomLeft) {
    const rt::PixelRect screen{262, 0, 675, 900};
    EXPECT_EQ(rt::screenPointIn(screen, {262.0f, 900.0f}), (rt::Vec2{0.0f, 0.0f}));
    EXPECT_EQ(rt::screenPointIn(screen, {937.0f, 0.0f}), (rt::Vec2{675.0f, 900.0f}));
    // On a bar: outside the screen, where nothing can be hit.
    EXPECT_LT(rt::screenPointIn(screen, {100.0f, 450.0f}).x, 0.0f);
    const rt::PixelRect letterboxed{0, 133, 700, 933};
    EXPECT_EQ(rt::screenPointIn(letterboxed, {350.0f, 599.5f}), (rt::Vec2{350.0f, 466.5f}));
}

TEST(ScreenFit, ABackendSetsTheScreenASceneOpensWithBeforeTheSceneBuilds) {
    testing_support::TestRunner run;
    int builtAtWidth = 0;
    run.world().registerScene("S",
                              [&](rt::World&) { builtAtWidth = run.engine().screen().width(); });
    run.world().setSceneOpening([&] { run.engine().screen().setSize(675, 900); });
    run.open("S");
    EXPECT_EQ(builtAtWidth, 675);
}
