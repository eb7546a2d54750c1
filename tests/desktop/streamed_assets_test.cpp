// A window that shows its first frame before everything is loaded (as the browser page does):
// the first frame loads only the atlas pages it draws, the rest and the sounds follow over the
// next frames, and the music the first frame asked for still starts, also when its file comes
// only later.
#include "TempDir.h"
#include "runtime/Engine.h"
#include "runtime/sdl/SdlApp.h"
#include "scenes/HomeScene.h"
#include "scenes/StartupScene.h"

#include <SDL_mixer.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

// The store's folder, one per window (the tests of this file may run side by side), gone after
// with its backup and all.
struct ScratchPrefs {
    testing_support::TempDir folder{"orchard-streamed-assets"};
    std::filesystem::path path{folder.file("prefs.json")};
};

struct StreamedWindow {
    explicit StreamedWindow(bool streamed, bool musicLater = false,
                            const std::string& assets = ORCHARD_ASSET_DIR)
        : engine(rt::EngineConfig{.prefsFile = prefs.path}),
          app(engine, rt::sdl::SdlAppOptions{.assetDir = assets,
                                             .software = true,
                                             .windowSize = {360, 640},
                                             .paceFrames = false,
                                             .loadAfterFirstFrame = streamed,
                                             .musicArrivesLater = musicLater}) {
        scenes::registerStartupScene(engine.world());
        scenes::registerHomeScene(engine.world());
        engine.world().openSceneNow(scenes::kStartupScene);
    }
    ScratchPrefs prefs; // outlives the engine, which saves as it goes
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

// The game's assets without their music files: links to everything else.
// One folder for the test process, removed when it ends.
std::filesystem::path assetsWithoutMusic() {
    namespace fs = std::filesystem;
    const fs::path from = ORCHARD_ASSET_DIR;
    static const testing_support::TempDir folder("orchard-assets-without-music");
    const fs::path to = folder.path();
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / fs::relative(entry.path(), from);
        if (entry.is_directory()) {
            fs::create_directories(target);
        } else if (entry.path().filename().string().find("music") == std::string::npos) {
            fs::create_symlink(entry.path(), target);
        }
    }
    return to;
}

TEST(StreamedAssets, MusicWhoseFileComesLaterStartsWhenItArrives) {
    const auto assets = assetsWithoutMusic();
    for (const bool beforeTheRest : {false, true}) {
        SCOPED_TRACE(beforeTheRest ? "arriving while the rest loads" : "arriving after the rest");
        StreamedWindow w(true, true, assets.string());
        ASSERT_TRUE(w.app.ok());
        ASSERT_FALSE(w.app.lateFiles().empty());
        ASSERT_TRUE(w.app.step());
        const auto arrive = [&] {
            for (const std::filesystem::path late : w.app.lateFiles()) {
                if (!std::filesystem::exists(late)) {
                    std::filesystem::create_symlink(std::filesystem::path(ORCHARD_ASSET_DIR) /
                                                        std::filesystem::relative(late, assets),
                                                    late);
                }
                w.app.fileArrived(late.string());
            }
        };
        if (beforeTheRest) {
            arrive();
        }
        for (int frames = 0; !w.app.loaded() && frames < 300; ++frames) {
            ASSERT_TRUE(w.app.step());
        }
        ASSERT_TRUE(w.app.loaded());
        if (!beforeTheRest) {
            ASSERT_TRUE(w.app.step());
            EXPECT_EQ(Mix_PlayingMusic(), 0) << "music without its file";
            arrive();
        }
        ASSERT_TRUE(w.app.step());
        if (w.app.audio().open()) {
            EXPECT_EQ(Mix_PlayingMusic(), 1) << "the music did not start when its file came";
        }
        for (const std::filesystem::path late : w.app.lateFiles()) {
            std::filesystem::remove(late);
        }
    }
    std::filesystem::remove_all(assets);
}

} // namespace
