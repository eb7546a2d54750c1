// The start-up splash, the title screen and the pause panel drawn with the real art, saved as
// PNG for a person to look at: build/startup.png, build/home.png, build/pause.png.
#include "TempDir.h"
#include "headless/HeadlessRunner.h"
#include "play/Timer.h"
#include "runtime/AssetFiles.h"
#include "scenes/HomeScene.h"
#include "scenes/PlayScene.h"
#include "scenes/StartupScene.h"
#include "sdl/FrameCapture.h"
#include "session/Context.h"

#include <SDL.h>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

// One folder for the test process, removed when it ends.
std::filesystem::path prefsFile(const char* tag) {
    static const testing_support::TempDir dir("orchard-menus");
    return dir.file(std::string(tag) + "-prefs.json");
}

std::string output(const char* name) {
    return (std::filesystem::path(ORCHARD_BINARY_DIR) / name).string();
}

// The colour at a design pixel of the last saved frame.
SDL_Color pixel(const rt::sdl::FrameCapture& capture, int x, int y) {
    SDL_Surface* s = capture.surface();
    Uint32 value = 0;
    SDL_LockSurface(s);
    std::memcpy(&value, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
    SDL_UnlockSurface(s);
    SDL_Color c{};
    SDL_GetRGBA(value, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

int brightness(SDL_Color c) {
    return c.r + c.g + c.b;
}

} // namespace

TEST(MenuFrames, TheSplashUncoversThenTheTitleShows) {
    rt::setLogEcho(false);
    rt::HeadlessRunner run({.engine = {.prefsFile = prefsFile("menus")}});
    rt::loadAssetFiles(run.engine(), ORCHARD_ASSET_DIR);
    scenes::registerStartupScene(run.world());
    scenes::registerHomeScene(run.world());
    run.open(scenes::kStartupScene);
    rt::sdl::FrameCapture capture(run.engine(), ORCHARD_ASSET_DIR);

    run.step();
    capture.render();
    const int covered = brightness(pixel(capture, 360, 640));
    run.stepSeconds(2.0);
    ASSERT_TRUE(capture.save(output("startup.png")));
    EXPECT_GT(brightness(pixel(capture, 360, 640)), covered + 150)
        << "the fade has uncovered the splash";

    while (run.world().sceneName() != scenes::kHomeScene && run.engine().time().time() < 10.0) {
        run.step();
    }
    run.step(20);
    ASSERT_TRUE(capture.save(output("home.png")));
    // Sky at the top, the green play button in the clearing.
    const SDL_Color sky = pixel(capture, 40, 40);
    EXPECT_GT(sky.b, sky.r);
    const SDL_Color play = pixel(capture, static_cast<int>(scenes::kHomePlayAt.x) - 100,
                                 static_cast<int>(scenes::kHomePlayAt.y));
    EXPECT_GT(play.g, play.r);
    EXPECT_GT(play.g, play.b);
}

TEST(MenuFrames, ThePausePanelOverThePlay) {
    rt::setLogEcho(false);
    rt::HeadlessRunner run({.engine = {.prefsFile = prefsFile("pause")}});
    rt::loadAssetFiles(run.engine(), ORCHARD_ASSET_DIR);
    run.engine().prefs().setInt("FT", 1);
    run.engine().prefs().setInt("musicstate", 1);
    scenes::registerPlayScene(run.world());
    scenes::registerLevelStartScene(run.world(), 1);
    run.open(scenes::kLevelStartScene);
    run.step(3);
    ASSERT_EQ(run.world().sceneName(), scenes::kPlayScene);

    // The HUD's pause control, top right.
    run.press({662.0f, 1280.0f - 64.0f});
    run.step();
    run.release();
    run.step(10);
    ASSERT_EQ(game::play().state(), PlaySession::kPaused);
    rt::sdl::FrameCapture capture(run.engine(), ORCHARD_ASSET_DIR);
    ASSERT_TRUE(capture.save(output("pause.png")));
    // The panel's sound switch shows "on" (orange) above its label.
    const SDL_Color sound = pixel(capture, 250, 790);
    EXPECT_GT(sound.r, sound.b + 80);
}
