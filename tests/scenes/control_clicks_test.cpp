// Every control a player can press, on the title, the map, the play's HUD and each of its
// panels, gives one click, as the audio command stream shows.
#include "Journey.h"
#include "TestWorld.h"
#include "buttons/ButtonController.h"
#include "play/PlayStart.h"
#include "play/Timer.h"
#include "runtime/Engine.h"
#include "scenes/AssetNames.h"
#include "scenes/HomeScene.h"
#include "scenes/MapsScene.h"
#include "scenes/PlayScene.h"
#include "scenes/StartupScene.h"
#include "session/Context.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace testing_support;

namespace {

enum class Screen { Title, Map, MapLaterPage, Tutorial, Playing, Paused, Won, Lost };

struct Game {
    TestRunner run;
    Journey j{run};

    Game() {
        // A timed action cut off by the last case's end leaves the input lock set.
        game::context().buttonBusy = false;
        game::play().setState(PlaySession::kNone);
        game::play().choose(nullptr);
        scenes::registerStartupScene(run.world());
        scenes::registerHomeScene(run.world());
        scenes::registerMapsScene(run.world());
        scenes::registerPlayScene(run.world());
    }

    // Gets there as a player does, from the start-up scene.
    void reach(Screen screen) {
        run.open(scenes::kStartupScene);
        ASSERT_TRUE(j.waitForScene(scenes::kHomeScene, 10.0));
        run.step();
        if (screen == Screen::Title) {
            return;
        }
        if (screen == Screen::MapLaterPage) {
            // The map opens on the page of the level played last.
            game::play().choose(std::make_shared<Player>(Player{.Level = 25}));
        }
        ASSERT_TRUE(j.tap("play"));
        ASSERT_TRUE(j.waitForScene(scenes::kMapsScene, 2.0));
        run.step(2);
        if (screen == Screen::Map || screen == Screen::MapLaterPage) {
            return;
        }
        if (screen != Screen::Tutorial) {
            run.engine().prefs().setInt(Timer::FT, 1);
        }
        ASSERT_TRUE(j.tap("Item")); // level 1
        ASSERT_TRUE(j.waitForScene(scenes::kPlayScene, 2.0));
        run.step(2);
        if (screen == Screen::Paused) {
            game::context().parts.timer->Pause();
        } else if (screen == Screen::Won || screen == Screen::Lost) {
            game::play().setScore(screen == Screen::Won ? game::play().target() : 0);
            game::play().setSecondsLeft(0.05f);
            const std::int32_t state =
                screen == Screen::Won ? PlaySession::kWon : PlaySession::kLost;
            ASSERT_TRUE(j.stepUntil([&] { return game::play().state() == state; }, 1.0));
            // The panel's entrance, and the full-screen ad that follows a result put away.
            run.stepSeconds(1.5);
            if (run.engine().ads().interstitialShown()) {
                ASSERT_TRUE(j.closeAd());
            }
        }
        run.step();
    }

    int clicks() const {
        int n = 0;
        for (const rt::AudioCommand& c : run.audio()) {
            n += c.kind == rt::AudioCommand::Kind::PlayOneShot && c.clip != nullptr &&
                 c.clip->name == assets::kSoundClips[0];
        }
        return n;
    }
};

} // namespace

TEST(ControlClicks, EveryControlThePlayerCanPressClicksOnce) {
    struct Case {
        Screen screen;
        const char* control;
    };
    const Case cases[] = {
        {Screen::Title, "play"},
        {Screen::Title, "sound"},
        {Screen::Title, "music"},
        {Screen::Map, "back"},
        {Screen::Map, "PageNext"},
        {Screen::Map, "Item"},
        {Screen::MapLaterPage, "PagePrevious"},
        {Screen::Tutorial, "close"},
        {Screen::Playing, "pause"},
        {Screen::Paused, "resume"},
        {Screen::Paused, "retry"},
        {Screen::Paused, "menu"},
        {Screen::Paused, "sound_play"},
        {Screen::Paused, "music_play"},
        {Screen::Won, "menu"},
        {Screen::Won, "retry"},
        {Screen::Won, "next"},
        {Screen::Lost, "menu"},
        {Screen::Lost, "retry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "screen " << static_cast<int>(c.screen) << " control " << c.control);
        Game g;
        g.reach(c.screen);
        g.run.clearAudio();
        ASSERT_TRUE(g.j.tap(c.control));
        EXPECT_EQ(g.clicks(), 1);
    }
}
