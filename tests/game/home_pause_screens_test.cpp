// The title screen and the pause panel: the stored switches applied and drawn when they open,
// the title's back key and its widget play handler.
#include "MenuWorld.h"
#include "TestWorld.h"
#include "audio/Music.h"
#include "audio/Sound.h"
#include "buttons/ButtonController.h"
#include "buttons/PauseUI.h"
#include "navigation/Home.h"
#include "play/Timer.h"
#include "runtime/Engine.h"
#include "session/Context.h"

#include <gtest/gtest.h>
#include <string>

using namespace testing_support;

namespace {

// Checks that the title screen and the pause panel turn the two stored switch values into
// pictures, and that the title also applies them to the live sound and music. Where switches
// matter, the store is written first and the screen opened and stepped after, because the values
// are taken up as the screen opens. In the store a missing key or 0 means on, while 1 and 2 mean
// off.
struct Stored {
    int sound; // -1: no key
    int music;
};

// A negative value leaves its key unwritten, so a case can tell a missing key from a stored 0.
void store(rt::Engine& engine, Stored s) {
    if (s.sound >= 0) {
        engine.prefs().setInt("soundstate", s.sound);
    }
    if (s.music >= 0) {
        engine.prefs().setInt("musicstate", s.music);
    }
}

// The title screen as a scene after the first: its two switch renderers and the script.
Home* openTitle(MenuWorld& m) {
    // The builder fills this local through a reference, so the scene has to be opened and stepped
    // before the function returns.
    Home* home = nullptr;
    m.run.world().registerScene("Title", [&home](rt::World& w) {
        home = &w.create("Home").add<Home>();
        home->SoundSprite = {&w.create("sound").add<rt::SpriteRenderer>(),
                             &w.create("music").add<rt::SpriteRenderer>()};
    });
    m.run.world().openScene("Title");
    m.run.step(2);
    return home;
}

} // namespace

TEST(HomeScreen, AppliesAndDrawsTheStoredSwitchesOnEntering) {
    struct Case {
        Stored stored;
        std::size_t soundPicture;
        std::size_t musicPicture;
        bool soundOn;
        bool musicOn;
    };
    // Pictures 0 and 1 are sound on and off, 2 and 3 music on and off. Stored 2/0 thus expects
    // picture 1 with sound off and picture 2 with music playing.
    const Case cases[] = {
        {{-1, -1}, 0, 2, true, true},
        {{1, 1}, 1, 3, false, false},
        {{2, 0}, 1, 2, false, true},
        {{0, 2}, 0, 3, true, false},
    };
    for (const Case& c : cases) {
        MenuWorld m;
        store(m.run.engine(), c.stored);
        // The live state starts opposite to the store, so applying it shows.
        game::context().soundOn = !c.soundOn;
        // setMute takes the silent state, so passing musicOn mutes exactly where the title must
        // unmute.
        game::context().parts.music->audiosource->setMute(c.musicOn);
        const Home* home = openTitle(m);
        const std::string label =
            std::to_string(c.stored.sound) + "/" + std::to_string(c.stored.music);
        EXPECT_EQ(home->SoundSprite[0]->sprite(), &m.pictures[c.soundPicture]) << label;
        EXPECT_EQ(home->SoundSprite[1]->sprite(), &m.pictures[c.musicPicture]) << label;
        EXPECT_EQ(game::context().soundOn, c.soundOn) << label;
        EXPECT_EQ(m.musicMuted(), !c.musicOn) << label;
    }
}

TEST(HomeScreen, TheBackKeyQuitsAtOnce) {
    MenuWorld m;
    openTitle(m);
    EXPECT_FALSE(m.run.engine().quitRequested());
    m.run.backKey();
    m.run.step();
    EXPECT_TRUE(m.run.engine().quitRequested());
}

TEST(HomeScreen, TheWidgetPlayButtonClicksAndOpensTheMapEvenWhileLocked) {
    MenuWorld m;
    Home* home = openTitle(m);
    game::context().buttonBusy = true; // as while another action waits
    m.run.clearAudio();
    home->OnPlayButtonClick();
    m.run.step();
    EXPECT_EQ(m.clicks(), 1);
    // One frame of the half second has already run in the step above, so about 0.483 s remain,
    // give or take a frame and a half.
    EXPECT_NEAR(m.secondsUntil([&] { return m.scene() == "MapsScene"; }), 0.5 - 1.0 / 60.0,
                1.5 / 60.0);
}

TEST(PauseScreen, TheFirstPauseDrawsTheStoredSwitchesAndLaterOnesLeaveThem) {
    struct Case {
        Stored stored;
        std::int32_t state; // the game state when the panel first shows
        std::size_t sound;  // the pictures drawn, when it is a pause
        std::size_t music;
    };
    // Here 4 and 5 are sound on and off, 6 and 7 music on and off. The last row shows the panel
    // outside a pause, so nothing is drawn and its zeros go unused.
    const Case cases[] = {
        {{1, 0}, PlaySession::kPaused, 5, 6},
        {{1, 1}, PlaySession::kPaused, 5, 7},
        {{-1, 2}, PlaySession::kPaused, 4, 7},
        {{1, 0}, PlaySession::kPlaying, 0, 0},
    };
    for (const Case& c : cases) {
        // Declared before the world so that it outlives the images that point to it.
        rt::Sprite given; // what the scene put on the images
        PauseUI* panel = nullptr;
        MenuWorld m([&](rt::World& w) {
            auto& holder = w.create("PausePanel");
            panel = &holder.add<PauseUI>();
            for (int i = 0; i < 2; ++i) {
                panel->SoundSprite[i] = &w.create("Switch", &holder).add<rt::Image>();
                panel->SoundSprite[i]->setSprite(&given);
            }
            holder.setActive(false);
        });
        store(m.run.engine(), c.stored);
        game::play().setState(c.state);
        panel->object().setActive(true);
        m.run.step();
        const bool drawn = c.state == PlaySession::kPaused;
        const std::string label =
            std::to_string(c.stored.sound) + "/" + std::to_string(c.stored.music);
        EXPECT_EQ(panel->SoundSprite[0]->sprite(), drawn ? &m.pictures[c.sound] : &given) << label;
        EXPECT_EQ(panel->SoundSprite[1]->sprite(), drawn ? &m.pictures[c.music] : &given) << label;

        // The first showing uses up the drawing, even in the kPlaying row where nothing was drawn.
        // A second showing, now in a pause, must leave the sprite put back here.
        panel->object().setActive(false);
        panel->SoundSprite[0]->setSprite(&given);
        m.run.step();
        game::play().setState(PlaySession::kPaused);
        panel->object().setActive(true);
        m.run.step();
        EXPECT_EQ(panel->SoundSprite[0]->sprite(), &given) << label << ": a later pause";
    }
}
