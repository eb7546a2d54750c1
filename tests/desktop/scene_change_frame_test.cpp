// A frame that changes scene frees the old scene's objects before the backend draws that frame:
// what it draws must not point at them. Under the sanitizers a stale pointer is a failure here.
#include "TempDir.h"
#include "headless/HeadlessRunner.h"
#include "sdl/FrameCapture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Asks for the next scene from inside a frame, as a retry, menu or next button does.
class LeaveOnFrame : public rt::Component {
public:
    int framesLeft = 2;
    void onFrame() override {
        if (--framesLeft == 0) {
            rt::engine().world().openScene("Next");
        }
    }
};

void buildScreenful(rt::World& w, const std::string& label) {
    auto& sprites = rt::engine().sprites();
    for (int i = 0; i < 6; ++i) {
        auto& fruit = w.create("fruit");
        fruit.transform().setPosition({static_cast<float>(i) - 3.0f, 0.0f, 0.0f});
        fruit.add<rt::SpriteRenderer>().setSprite(sprites.get("fruit_apple"));
    }
    auto& canvas = w.create("Canvas");
    canvas.add<rt::Canvas>();
    auto& panel = w.create("panel", &canvas);
    panel.add<rt::WidgetRect>().size = {500.0f, 300.0f};
    panel.add<rt::Image>().setSprite(sprites.get("panel"));
    for (int i = 0; i < 4; ++i) {
        auto& line = w.create("line", &panel);
        line.add<rt::WidgetRect>().size = {400.0f, 60.0f};
        // Long enough to live on the heap, where a freed string is caught.
        line.add<rt::Text>().setText(label + " line " + std::to_string(i) +
                                     " that is longer than a short string");
    }
}

} // namespace

TEST(SceneChangeFrame, TheFrameThatFreesTheSceneDrawsWhatItShowed) {
    rt::setLogEcho(false);
    testing_support::TempDir dir("orchard-scene-change");
    rt::HeadlessRunner run(
        {.engine = {.prefsFile = dir.file("prefs.json"), .screenWidth = 360, .screenHeight = 640}});
    run.world().registerScene("Before", [](rt::World& w) {
        buildScreenful(w, "Before");
        w.create("leaver").add<LeaveOnFrame>();
    });
    run.world().registerScene("Next", [](rt::World& w) { buildScreenful(w, "Next"); });
    run.open("Before");
    rt::sdl::FrameCapture capture(run.engine(), ORCHARD_ASSET_DIR);

    bool sawChange = false;
    for (int frame = 0; frame < 6; ++frame) {
        const bool before = run.world().find("leaver") != nullptr;
        run.step();
        const bool changed = before && run.world().find("leaver") == nullptr;
        if (changed) {
            sawChange = true;
            // The list still shows the scene that was left, from copies of its texts.
            int texts = 0;
            const rt::DrawList& list = run.drawList();
            for (const rt::DrawItem& item : list.items()) {
                if (item.kind == rt::DrawKind::Text) {
                    EXPECT_EQ(list.view(item.text).substr(0, 6), "Before");
                    EXPECT_EQ(list.view(item.font), "Quicksand");
                    ++texts;
                }
            }
            EXPECT_EQ(texts, 4);
        }
        capture.render(); // the freed scene's frame, then the new scene's
    }
    EXPECT_TRUE(sawChange);
}
