// A still screen is not drawn again and again: the title, once its intro is over, presents no
// frame until something on it changes (a tap on a switch) or the window needs it (uncovered,
// resized). The frames still run; only drawing and presenting them is skipped.
#include "TempDir.h"
#include "runtime/Engine.h"
#include "runtime/Replay.h"
#include "scenes/HomeScene.h"
#include "scenes/MapsScene.h"
#include "scenes/StartupScene.h"
#include "sdl/SdlApp.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// The sound switch on the title, in screen pixels from the bottom-left of a 360 x 640 screen.
constexpr rt::Vec2 kSoundSwitch{135.0f, 640.0f - 520.0f};

rt::ReplayFrame frame(const char* flags = "", rt::Vec2 at = {}) {
    const std::string f = flags;
    return {.input = {.seconds = 1.0 / 60.0,
                      .pointerWentDown = f.find('D') != std::string::npos,
                      .pointerWentUp = f.find('U') != std::string::npos,
                      .pointerHeld = f.find('H') != std::string::npos,
                      .pointerPosition = at},
            .screenWidth = 360,
            .screenHeight = 640};
}

TEST(StillScreen, TheTitleIsDrawnOnlyWhenSomethingOnItChanges) {
    testing_support::TempDir folder("orchard-still-screen");
    rt::Engine engine(rt::EngineConfig{.prefsFile = folder.file("prefs.json")});
    rt::sdl::SdlApp app(engine, {.assetDir = ORCHARD_ASSET_DIR,
                                 .software = true,
                                 .windowSize = {360, 640},
                                 .paceFrames = false});
    ASSERT_TRUE(app.ok());
    // Frames of exactly 1/60 s, whatever the machine's speed: the app plays them as a replay.
    rt::Replay frames;
    frames.header = {.screenWidth = 360, .screenHeight = 640};
    for (int i = 0; i < 400; ++i) {
        frames.frames.push_back(frame());
    }
    frames.frames.push_back(frame("D", kSoundSwitch));
    frames.frames.push_back(frame("U", kSoundSwitch));
    for (int i = 0; i < 120; ++i) {
        frames.frames.push_back(frame());
    }
    app.play(frames);
    scenes::registerStartupScene(engine.world());
    scenes::registerHomeScene(engine.world());
    scenes::registerMapsScene(engine.world());
    scenes::registerTitleStartScene(engine.world());
    engine.world().openSceneNow(scenes::kTitleStartScene);

    for (int i = 0; i < 300; ++i) { // five seconds: the intro is over
        ASSERT_TRUE(app.step());
    }
    ASSERT_EQ(engine.world().sceneName(), scenes::kHomeScene);
    const long settled = app.presentedFrames();
    EXPECT_GT(settled, 0);
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(app.step());
    }
    EXPECT_EQ(app.presentedFrames(), settled) << "a still title was drawn again";

    // The tap flips the switch's picture: drawn, then still again.
    ASSERT_TRUE(app.step());
    ASSERT_TRUE(app.step());
    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(app.step());
    }
    const long afterTap = app.presentedFrames();
    EXPECT_GT(afterTap, settled);
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(app.step());
    }
    EXPECT_EQ(app.presentedFrames(), afterTap);

    // The window uncovered: drawn once whatever it shows.
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    exposed.window.windowID = SDL_GetWindowID(app.window());
    SDL_PushEvent(&exposed);
    ASSERT_TRUE(app.step());
    EXPECT_EQ(app.presentedFrames(), afterTap + 1);
}

} // namespace
