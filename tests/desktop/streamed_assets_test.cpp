// A window that shows its first frame before everything is loaded (as the browser page does):
// the first frame loads only the atlas pages it draws, the rest and the sounds follow over the
// next frames, and the music the first frame asked for still starts.
#include "runtime/Engine.h"
#include "runtime/sdl/SdlApp.h"
#include "scenes/HomeScene.h"
#include "scenes/StartupScene.h"

#include <SDL_mixer.h>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

std::filesystem::path freshPrefsFile() {
    const auto file = std::filesystem::temp_directory_path() / "orchard-streamed-assets.json";
    std::filesystem::remove(file);
    return file;
}

struct StreamedWindow {
    explicit StreamedWindow(bool streamed)
        : engine(rt::EngineConfig{.prefsFile = freshPrefsFile()}),
          app(engine, rt::sdl::SdlAppOptions{.assetDir = ORCHARD_ASSET_DIR,
                                             .software = true,
                                             .windowSize = {360, 640},
                                             .paceFrames = false,
                                             .loadAfterFirstFrame = streamed}) {
        scenes::registerStartupScene(engine.world());
        scenes::registerHomeScene(engine.world());
        engine.world().openSceneNow(scenes::kStartupScene);
    }
    rt::Engine engine;
    rt::sdl::SdlApp app;
};

TEST(StreamedAssets, TheFirstFrameWaitsOnlyForItsPagesAndTheRestFollowWithTheMusic) {
    StreamedWindow w(true);
    ASSERT_TRUE(w.app.ok());
    const std::size_t pages = w.app.renderer().pageCount();
    ASSERT_GT(pages, 2u);
    EXPECT_EQ(w.app.renderer().loadedPages(), 0u);
    EXPECT_FALSE(w.app.audio().ready());

    ASSERT_TRUE(w.app.step());
    // The splash: its backdrop's page and the fading cover's.
    EXPECT_GE(w.app.renderer().loadedPages(), 1u);
    EXPECT_LT(w.app.renderer().loadedPages(), pages);
    EXPECT_FALSE(w.app.loaded());
    EXPECT_EQ(Mix_PlayingMusic(), 0) << "the music waits for its file";

    int frames = 1;
    while (!w.app.loaded() && frames < 300) {
        ASSERT_TRUE(w.app.step());
        ++frames;
    }
    ASSERT_TRUE(w.app.loaded());
    EXPECT_GT(frames, 2) << "everything came in one frame: nothing was spread out";
    EXPECT_EQ(w.app.renderer().loadedPages(), pages);
    EXPECT_TRUE(w.app.audio().ready());
    if (w.app.audio().open()) {
        EXPECT_EQ(Mix_PlayingMusic(), 1) << "the first frame's music was lost";
    }
}

TEST(StreamedAssets, AWindowThatLoadsAtOnceHasEverythingBeforeItsFirstFrame) {
    StreamedWindow w(false);
    ASSERT_TRUE(w.app.ok());
    EXPECT_TRUE(w.app.loaded());
    EXPECT_EQ(w.app.renderer().loadedPages(), w.app.renderer().pageCount());
    EXPECT_TRUE(w.app.audio().ready());
    ASSERT_TRUE(w.app.step());
    if (w.app.audio().open()) {
        EXPECT_EQ(Mix_PlayingMusic(), 1);
    }
}

} // namespace
