// The window's first frame, which start-up waits for: the pictures decoded while the window
// opens draw the same frame as those loaded when drawn, and the window's own opening (hidden,
// then shown) is no trip to the background, while a window hidden later is.
#include "TempDir.h"
#include "runtime/Component.h"
#include "runtime/Engine.h"
#include "scenes/HomeScene.h"
#include "scenes/StartupScene.h"
#include "sdl/SdlApp.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Window {
    explicit Window(std::vector<std::string> firstPictures)
        : engine(rt::EngineConfig{.prefsFile = folder.file("prefs.json")}),
          app(engine, rt::sdl::SdlAppOptions{.assetDir = ORCHARD_ASSET_DIR,
                                             .software = true,
                                             .windowSize = {360, 640},
                                             .paceFrames = false,
                                             .loadAfterFirstFrame = true,
                                             .firstPictures = std::move(firstPictures)}) {}
    testing_support::TempDir folder{"orchard-first-frame"}; // outlives the engine
    rt::Engine engine;
    rt::sdl::SdlApp app;
};

std::vector<Uint32> firstFrame(const std::vector<std::string>& firstPictures) {
    Window w(firstPictures);
    scenes::registerStartupScene(w.engine.world());
    scenes::registerHomeScene(w.engine.world());
    w.engine.world().openSceneNow(scenes::kStartupScene);
    EXPECT_TRUE(w.app.step());
    SDL_Renderer* renderer = SDL_GetRenderer(w.app.window());
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    std::vector<Uint32> pixels(static_cast<std::size_t>(width * height));
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4);
    return pixels;
}

TEST(FirstFrame, PicturesDecodedWhileTheWindowOpensDrawTheSameFrame) {
    const std::vector<Uint32> whenDrawn = firstFrame({});
    const std::vector<Uint32> ahead = firstFrame(scenes::startupFirstPictures());
    ASSERT_FALSE(whenDrawn.empty());
    EXPECT_TRUE(whenDrawn == ahead);
    // A name the atlas lacks is passed over.
    EXPECT_TRUE(firstFrame({"no-such-picture"}) == whenDrawn);
}

struct BackgroundCount : rt::Component {
    static inline int calls = 0;
    void onBackground() override { ++calls; }
};

TEST(FirstFrame, TheWindowsOwnOpeningIsNoTripToTheBackground) {
    Window w({});
    w.engine.world().registerScene(
        "Counting", [](rt::World& world) { world.create("Counter").add<BackgroundCount>(); });
    w.engine.world().openSceneNow("Counting");
    const auto send = [&](SDL_WindowEventID event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.windowID = SDL_GetWindowID(w.app.window());
        SDL_PushEvent(&e);
    };
    BackgroundCount::calls = 0;
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); // the display's own, whatever it sent
    send(SDL_WINDOWEVENT_HIDDEN);
    send(SDL_WINDOWEVENT_SHOWN);
    ASSERT_TRUE(w.app.step());
    EXPECT_EQ(BackgroundCount::calls, 0);
    send(SDL_WINDOWEVENT_HIDDEN);
    send(SDL_WINDOWEVENT_SHOWN);
    ASSERT_TRUE(w.app.step());
    EXPECT_EQ(BackgroundCount::calls, 1);
}

} // namespace
