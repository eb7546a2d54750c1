// The splash: the first launch shows it whole whatever the player taps; every later launch (the
// store remembers the first) lets a tap skip to the title's fade at once.
#include "TempDir.h"
#include "headless/HeadlessRunner.h"
#include "navigation/StartupWait.h"
#include "runtime/Engine.h"
#include "scenes/HomeScene.h"
#include "scenes/StartupScene.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Seconds from the splash's start to the title, with a tap at 0.5 s.
double secondsToTheTitle(rt::HeadlessRunner& run) {
    scenes::registerStartupScene(run.world());
    scenes::registerHomeScene(run.world());
    run.open(scenes::kStartupScene);
    run.stepSeconds(0.5);
    run.press({360.0f, 640.0f});
    run.step();
    run.release({360.0f, 640.0f});
    while (run.world().sceneName() != scenes::kHomeScene && run.engine().time().time() < 10.0) {
        run.step();
    }
    return run.engine().time().time();
}

} // namespace

TEST(SplashSkip, TheFirstLaunchShowsTheSplashWholeAndLaterOnesLetATapSkipIt) {
    rt::setLogEcho(false);
    const TempDir folder("orchard-splash");
    const rt::HeadlessOptions options{.engine = {.prefsFile = folder.file("prefs.json")}};
    {
        rt::HeadlessRunner run(options);
        EXPECT_GT(secondsToTheTitle(run), StartupWait::WAIT_TIME) << "the first launch's splash";
        EXPECT_EQ(run.engine().prefs().getInt(StartupWait::LAUNCHED), 1);
        EXPECT_FALSE(run.log().contains("Splash skipped by a tap"));
        ASSERT_TRUE(run.engine().prefs().save());
    }
    // The next launch, on the store the first left.
    rt::HeadlessRunner again(options);
    EXPECT_LT(secondsToTheTitle(again), StartupWait::WAIT_TIME) << "the tap skipped the splash";
    EXPECT_TRUE(again.log().contains("Splash skipped by a tap"));
}
