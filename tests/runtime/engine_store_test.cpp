// The engine saves the preference store when the game goes to the background or quits.
#include "TestWorld.h"
#include "runtime/PreferenceStore.h"

#include <gtest/gtest.h>

using namespace testing_support;

TEST(EngineStore, BackgroundAndQuitSaveWhatTheTogglesWrote) {
    const TempDir dir("engine-store");
    const std::string file = dir.file("prefs.json");
    {
        // The inner block ends the runner before the last checks, so they can see only what
        // reached the file.
        rt::HeadlessRunner run({.engine = {.prefsFile = file}});
        run.engine().prefs().setInt("musicstate", 1); // toggles write without saving
        run.engine().goToBackground();
        // A second store opened on the same file reads what was saved, not the engine's values in
        // memory.
        EXPECT_EQ(rt::PreferenceStore(file).getInt("musicstate"), 1);
        // Set after the background save, so that save cannot account for this value in the final
        // check.
        run.engine().prefs().setInt("soundstate", 1);
        run.engine().quit();
        EXPECT_TRUE(run.engine().quitRequested());
    }
    rt::PreferenceStore reloaded(file);
    EXPECT_EQ(reloaded.getInt("musicstate"), 1);
    EXPECT_EQ(reloaded.getInt("soundstate"), 1);
}

TEST(EngineStore, ScriptsHearAboutTheBackground) {
    struct Pauser : rt::Component {
        int calls = 0;
        void onBackground() override { ++calls; }
    };
    TestRunner run;
    Pauser* p = nullptr;
    run.world().registerScene("S", [&](rt::World& w) { p = &w.create("timer").add<Pauser>(); });
    run.open("S");
    run.engine().goToBackground();
    // No step runs in between, so the hook must be called inside goToBackground itself, and just
    // once.
    EXPECT_EQ(p->calls, 1);
}
