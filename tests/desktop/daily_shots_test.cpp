// Pictures of the day's board for a person to look at, as the window draws them: the board of
// 2027-01-03 opened from the map's "daily" button, and its result with the strip of the day's
// best and streak; and the share text that result hands over (daily-share.txt).
#include "FrameFolder.h"
#include "Journey.h"
#include "TestWorld.h"
#include "daily/CalendarDate.h"
#include "daily/DailyStreak.h"
#include "effects/EffectSpawner.h"
#include "play/Timer.h"
#include "runtime/AssetFiles.h"
#include "runtime/Widgets.h"
#include "scenes/HomeScene.h"
#include "scenes/MapsScene.h"
#include "scenes/PlayScene.h"
#include "scenes/StartupScene.h"
#include "sdl/FrameCapture.h"
#include "session/Context.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

using namespace testing_support;

namespace {

std::string& lastShared() {
    static std::string text;
    return text;
}

} // namespace

TEST(DailyShots, TitleMapTheDaysBoardAndItsResultWithTheShareText) {
    TestRunner run;
    rt::loadAssetFiles(run.engine(), ORCHARD_ASSET_DIR);
    run.engine().prefs().setInt(Timer::FT, 1);
    const std::int32_t today = daily::parseDay("2027-01-03").value();
    game::context().todayOverride = today;
    game::context().shareText = [](std::string_view text, bool) { lastShared() = text; };
    // Four days in a row before today: today's play makes the streak 5.
    for (std::int32_t d = today - 4; d < today; ++d) {
        daily::recordPlay(d, 2000, 2);
    }
    scenes::registerTitleStartScene(run.world());
    scenes::registerHomeScene(run.world());
    scenes::registerMapsScene(run.world());
    scenes::registerPlayScene(run.world());
    rt::sdl::FrameCapture capture(run.engine(), ORCHARD_ASSET_DIR);
    const auto shot = [&](const char* name) { EXPECT_TRUE(capture.save(framePath(name))) << name; };
    Journey j(run);

    run.open(scenes::kTitleStartScene);
    ASSERT_TRUE(j.waitForScene(scenes::kHomeScene, 1.0));
    run.world().openScene(scenes::kMapsScene);
    ASSERT_TRUE(j.waitForScene(scenes::kMapsScene, 1.0));
    run.stepSeconds(1.0);

    ASSERT_TRUE(j.tap("daily"));
    ASSERT_TRUE(j.waitForScene(scenes::kPlayScene, 1.0));
    ASSERT_TRUE(j.stepUntil([] { return Journey::boardAtRest(); }, 10.0));
    ASSERT_TRUE(game::play().daily());
    shot("daily-board.png");

    game::play().setScore(game::play().target() + Timer::THREE_STAR_MARGIN + 410);
    game::context().parts.effects->SetTextScore();
    game::play().setSecondsLeft(0.05f);
    ASSERT_TRUE(j.stepUntil([] { return game::play().state() == PlaySession::kWon; }, 1.0));
    run.stepSeconds(2.8); // the stars are in
    const rt::SceneObject* line = run.world().find("DailyDetail");
    ASSERT_NE(line, nullptr);
    EXPECT_NE(line->get<rt::Text>()->text().find("streak 5"), std::string::npos);
    shot("daily-result.png");

    EXPECT_EQ(
        lastShared(),
        daily::shareText(today, game::play().target() + Timer::THREE_STAR_MARGIN + 410, 3, 5));
    std::ofstream(framePath("daily-share.txt")) << lastShared() << "\n";
}
