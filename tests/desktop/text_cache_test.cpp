// Texts are rendered into textures once and re-rendered only when they change.
#include "TempDir.h"
#include "headless/HeadlessRunner.h"
#include "sdl/FrameCapture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

// The number of cached textures shows whether a text was rendered anew: it must hold steady while
// the labels stay the same and grow by one when a label changes.
TEST(TextCache, ATextIsRenderedAgainOnlyWhenItChanges) {
    rt::setLogEcho(false);
    const testing_support::TempDir scratch("orchard-text");
    const std::filesystem::path dir = scratch.path();
    rt::HeadlessRunner run(
        {.engine = {.prefsFile = dir / "prefs.json", .screenWidth = 360, .screenHeight = 640}});
    rt::Text* score = nullptr;
    run.world().registerScene("Hud", [&](rt::World& w) {
        auto& canvas = w.create("Canvas");
        canvas.add<rt::Canvas>();
        for (const char* name : {"Level", "Target", "Score"}) {
            auto& o = w.create(name, &canvas);
            o.add<rt::WidgetRect>().size = {300.0f, 60.0f};
            // Overwritten on each pass, so after the loop it points at the last label, "Score",
            // which is changed below.
            score = &o.add<rt::Text>();
            score->setText(std::string(name) + " 0");
        }
    });
    run.open("Hud");
    rt::sdl::FrameCapture capture(run.engine(), ORCHARD_ASSET_DIR);
    for (int i = 0; i < 5; ++i) {
        run.step();
        capture.render();
    }
    ASSERT_NE(capture.renderer(), nullptr);
    // Five drawn frames of three unchanged labels still leave one texture each.
    EXPECT_EQ(capture.renderer()->cachedTexts(), 3u);
    score->setText("Score 10");
    run.step();
    capture.render();
    // "Score 10" has its own texture while that of "Score 0" is still held: three and one make
    // four.
    EXPECT_EQ(capture.renderer()->cachedTexts(), 4u);
    // The old score's texture is given back once it has not been drawn for a while.
    for (int i = 0; i < 200; ++i) {
        run.step();
        capture.render();
    }
    EXPECT_EQ(capture.renderer()->cachedTexts(), 3u);
}
