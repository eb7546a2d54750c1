// A window that shows its first frame before everything is loaded (as the browser page does):
// the first frame loads only the atlas pages it draws, the rest and the sounds follow over the
// next frames, and the music the first frame asked for still starts, also when its file comes
// only later.
#include "TempDir.h"
#include "runtime/Engine.h"
#include "scenes/HomeScene.h"
#include "scenes/StartupScene.h"
#include "sdl/SdlApp.h"

#include <SDL_mixer.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The store's folder, one per window (the tests of this file may run side by side), gone after
// with its backup and all.
struct ScratchPrefs {
    testing_support::TempDir folder{"orchard-streamed-assets"};
    std::filesystem::path path{folder.file("prefs.json")};
};

struct StreamedWindow {
    explicit StreamedWindow(bool streamed, bool musicLater = false,
                            const std::string& assets = ORCHARD_ASSET_DIR,
                            bool effectsLater = false, bool dropLateEffects = false,
                            std::vector<std::string> onlySounds = {})
        : engine(rt::EngineConfig{.prefsFile = prefs.path}),
          app(engine, rt::sdl::SdlAppOptions{.assetDir = assets,
                                             .software = true,
                                             .windowSize = {360, 640},
                                             .paceFrames = false,
                                             .loadAfterFirstFrame = streamed,
                                             .musicArrivesLater = musicLater,
                                             .effectsArriveLater = effectsLater,
                                             .dropLateEffectFiles = dropLateEffects,
                                             .onlySounds = std::move(onlySounds)}) {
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

// The game leaves the showcase's sounds unloaded: a window told which sounds to load holds those
// alone, the music among them still playing.
TEST(StreamedAssets, AWindowHoldsOnlyTheSoundsItIsToldToLoad) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    StreamedWindow w(false, false, ORCHARD_ASSET_DIR, false, false, {"click", "music_orchard"});
    ASSERT_TRUE(w.app.ok());
    if (!w.app.audio().open()) {
        GTEST_SKIP() << "no sound device";
    }
    for (const auto& [name, held] : {std::pair{"click", true}, std::pair{"music_orchard", true},
                                     std::pair{"chime", false}, std::pair{"win", false}}) {
        const rt::AudioClip* clip = w.engine.audioClips().find(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(w.app.audio().holds(clip), held) << name;
    }
    ASSERT_TRUE(w.app.step());
    EXPECT_EQ(Mix_PlayingMusic(), 1);
}

// The game's assets without the files whose names contain `left` (e.g. "music", or ".ogg" for
// every sound): links to everything else. One folder for each, removed when the process ends.
std::filesystem::path assetsWithout(const std::string& left) {
    namespace fs = std::filesystem;
    const fs::path from = ORCHARD_ASSET_DIR;
    static std::vector<std::unique_ptr<testing_support::TempDir>> folders;
    folders.push_back(std::make_unique<testing_support::TempDir>("orchard-assets-without"));
    const fs::path to = folders.back()->path();
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / fs::relative(entry.path(), from);
        if (entry.is_directory()) {
            fs::create_directories(target);
        } else if (entry.path().filename().string().find(left) == std::string::npos) {
            fs::create_symlink(entry.path(), target);
        }
    }
    return to;
}

TEST(StreamedAssets, MusicWhoseFileComesLaterStartsWhenItArrives) {
    const auto assets = assetsWithout("music");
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

// As the browser page has it: every sound's file comes later, the effects asked for before the
// music; an effect played before its file is in is dropped, and plays once it is. The page's
// copy of an effect's file goes once the sound is loaded.
TEST(StreamedAssets, EffectsWhoseFilesComeLaterPlayOnceTheyArrive) {
    // What is heard is read from the mixer: with no sound card, SDL's silent device stands in.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const auto assets = assetsWithout(".ogg");
    StreamedWindow w(true, true, assets.string(), true, true);
    ASSERT_TRUE(w.app.ok());
    const std::vector<std::string>& late = w.app.lateFiles();
    ASSERT_GT(late.size(), 2u);
    const auto music = std::find_if(late.begin(), late.end(), [](const std::string& f) {
        return f.find("music") != std::string::npos;
    });
    ASSERT_NE(music, late.end());
    EXPECT_TRUE(std::all_of(music, late.end(), [](const std::string& f) {
        return f.find("music") != std::string::npos;
    })) << "an effect is asked for after the music";
    for (int frames = 0; !w.app.loaded() && frames < 300; ++frames) {
        ASSERT_TRUE(w.app.step());
    }
    ASSERT_TRUE(w.app.loaded()) << "the window waited for files that come later";
    if (!w.app.audio().open()) {
        GTEST_SKIP() << "no sound device";
    }
    const rt::AudioClip* click = w.engine.audioClips().find("click");
    ASSERT_NE(click, nullptr);
    const auto playClick = [&] {
        Mix_HaltChannel(-1);
        w.engine.audio().send({rt::AudioCommand::Kind::PlayOneShot, 0, click, 1.0f, false, false});
        EXPECT_TRUE(w.app.step());
        return Mix_Playing(-1);
    };
    EXPECT_EQ(playClick(), 0) << "a sound without its file played";
    const std::string file = assets.string() + "/audio/click.ogg";
    std::filesystem::create_symlink(std::string(ORCHARD_ASSET_DIR) + "/audio/click.ogg", file);
    w.app.fileArrived(file);
    EXPECT_EQ(playClick(), 1) << "the click did not play once its file came";
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file)))
        << "the loaded effect's file stayed";
    EXPECT_TRUE(std::filesystem::exists(std::string(ORCHARD_ASSET_DIR) + "/audio/click.ogg"));
    std::filesystem::remove_all(assets);
}

} // namespace
