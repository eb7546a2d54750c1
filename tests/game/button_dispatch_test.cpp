// The button dispatcher: touch buttons recognised by name, the input lock, the sound and music
// switches with their pictures, the widget events, the one dispatcher of the run, and the pause
// button script.
#include "MenuWorld.h"
#include "TestWorld.h"
#include "audio/Music.h"
#include "audio/Sound.h"
#include "buttons/ButtonController.h"
#include "buttons/PauseButton.h"
#include "play/Timer.h"
#include "runtime/Engine.h"
#include "session/Context.h"

#include <gtest/gtest.h>
#include <string>

using namespace testing_support;

namespace {

// Timed actions are measured frame by frame, so the tests below allow 1.5 frames, or 25 ms, around
// the expected half second.
constexpr double kFrame = 1.0 / 60.0;

} // namespace

TEST(ButtonDispatch, APressAndItsReleaseMustLandOnOneName) {
    struct Case {
        const char* pressOn; // "" presses on empty space
        const char* releaseOn;
        const char* scene; // where the game is 1 s later
        int clicks;
    };
    // A click is expected only where press and release meet on the same known name. The row for
    // "unknown" shows that a matching name is not enough by itself.
    const Case cases[] = {
        {"play", "play", "MapsScene", 1},
        {"retry", "menu", "Buttons", 0},
        {"", "play", "Buttons", 0},
        {"play", "", "Buttons", 0},
        {"unknown", "unknown", "Buttons", 0},
        // Two objects of one name: the release's object is the one dispatched.
        {"retry", "retry#2", "PlayScene", 1},
    };
    const rt::Vec2 nowhere{0.0f, -4.0f};
    for (const Case& c : cases) {
        MenuWorld m;
        const std::string label = std::string(c.pressOn) + " -> " + c.releaseOn;
        // An empty name is caught by its first character, because at() would throw for a name that
        // has no spot.
        const rt::Vec2 from = *c.pressOn ? m.spots.at(c.pressOn) : nowhere;
        const rt::Vec2 to = *c.releaseOn ? m.spots.at(c.releaseOn) : nowhere;
        m.tapAt(from, to);
        // Both objects answer to one name, so only the animation can tell which of them was
        // dispatched.
        if (std::string(c.releaseOn) == "retry#2") {
            EXPECT_TRUE(m.tapping("retry#2")) << label;
            EXPECT_FALSE(m.tapping("retry")) << label;
        }
        // The click is heard at the release, before the action's delay has passed, so it is
        // counted ahead of the wait.
        EXPECT_EQ(m.clicks(), c.clicks) << label;
        // One second is twice the half second that a timed action waits, so a scene still
        // unchanged afterwards was never going to change.
        m.run.stepSeconds(1.0);
        EXPECT_EQ(m.scene(), c.scene) << label;
    }
}

TEST(ButtonDispatch, AMismatchedReleaseLeavesNothingForTheNextTap) {
    MenuWorld m;
    // Presses on one button and lets go on another, which must cancel the press completely.
    m.tap("retry", "menu");
    // A release on "retry" alone would match the press before, were it remembered.
    m.run.pressWorld({0.0f, -4.0f});
    m.run.step();
    m.run.releaseWorld(m.spots.at("retry"));
    m.run.step();
    EXPECT_EQ(m.clicks(), 0);
    m.tap("play");
    EXPECT_TRUE(m.tapping("play"));
    // The next proper tap works with the usual delay of half a second, so the failed ones left no
    // lock behind either.
    EXPECT_NEAR(m.secondsUntil([&] { return m.scene() == "MapsScene"; }), 0.5, 1.5 * kFrame);
}

TEST(ButtonDispatch, WhileAnActionWaitsTouchesDoNothing) {
    MenuWorld m;
    m.tap("resume"); // a timed action that stays in the scene
    ASSERT_TRUE(game::context().buttonBusy);
    // Drops the click of the "resume" tap, so that the count below holds only what the blocked
    // taps add.
    m.run.clearAudio();
    m.tap("menu");
    m.tap("sound");
    EXPECT_EQ(m.clicks(), 0);
    EXPECT_FALSE(m.tapping("menu"));
    EXPECT_EQ(m.run.engine().prefs().getInt("soundstate"), 0);
    // The object has no picture until a switch sets one, so null shows that the blocked tap did
    // not get as far as the toggle. The stored state is checked for the same reason.
    EXPECT_EQ(m.object("sound").get<rt::SpriteRenderer>()->sprite(), nullptr);

    // The lock opens when the half second is over, and the very tap that was ignored before now
    // clicks and toggles.
    m.run.stepSeconds(0.5);
    EXPECT_FALSE(game::context().buttonBusy);
    EXPECT_EQ(m.scene(), "Buttons");
    m.tap("sound");
    EXPECT_EQ(m.clicks(), 1);
    EXPECT_EQ(m.run.engine().prefs().getInt("soundstate"), 1);
}

// A missing key or 0 means on and a value above 0 means off, so a stored 2 also toggles to 0. The
// click comes before the toggle: "sound" with no key is still on, so it clicks, stores 1 and shows
// picture 1; from 1 it stays silent, stores 0 and shows picture 0. Music rows click each time,
// since sound effects stay on in them.
TEST(ButtonDispatch, SwitchesShowTheStateTheyEnterAndClickBeforeToggling) {
    struct Case {
        const char* button;
        const char* key;
        int stored; // -1: no key
        // Index into the dispatcher's pictures, held in pairs with the even one for on: 0 and 1
        // for "sound", 2 and 3 for "music", 4 and 5 for "sound_play", 6 and 7 for "music_play".
        std::size_t picture;
        bool clicks; // sound effects were on when it was pressed
        int storedAfter;
        bool onAfter;
    };
    const Case cases[] = {
        {"sound", "soundstate", -1, 1, true, 1, false},
        {"sound", "soundstate", 1, 0, false, 0, true},
        {"sound_play", "soundstate", 2, 4, false, 0, true},
        {"sound_play", "soundstate", 0, 5, true, 1, false},
        {"music", "musicstate", -1, 3, true, 1, false},
        {"music", "musicstate", 1, 2, true, 0, true},
        {"music_play", "musicstate", 1, 6, true, 0, true},
        {"music_play", "musicstate", 2, 6, true, 0, true},
        {"music_play", "musicstate", 0, 7, true, 1, false},
    };
    for (const Case& c : cases) {
        MenuWorld m;
        const std::string label = std::string(c.button) + " from " + std::to_string(c.stored);
        auto& prefs = m.run.engine().prefs();
        // With -1 the key is left out of the store, so the default is tested and not a written 0.
        if (c.stored >= 0) {
            prefs.setInt(c.key, c.stored);
        }
        // The live state matches the store, as a screen applied it.
        const bool soundKey = std::string(c.key) == "soundstate";
        // Only the switch under test starts from the stored value; the other stays on. For "music"
        // stored as 1, sound effects are on and the music is muted.
        game::context().soundOn = !soundKey || c.stored <= 0;
        game::context().parts.music->audiosource->setMute(!soundKey && c.stored > 0);

        m.tap(c.button);
        const rt::SceneObject& o = m.object(c.button);
        // The two plain switches are drawn by a SpriteRenderer and the two "_play" ones by an
        // Image, so the picture has to be read from a different component.
        const rt::Sprite* shown =
            c.button == std::string("sound") || c.button == std::string("music")
                ? o.get<rt::SpriteRenderer>()->sprite()
                : o.get<rt::Image>()->sprite();
        EXPECT_EQ(shown, &m.pictures[c.picture]) << label;
        EXPECT_EQ(m.clicks(), c.clicks ? 1 : 0) << label;
        EXPECT_EQ(prefs.getInt(c.key), c.storedAfter) << label;
        EXPECT_EQ(soundKey ? game::context().soundOn : !m.musicMuted(), c.onAfter) << label;
        EXPECT_FALSE(m.tapping(c.button)) << label << ": switches do not tap";
        EXPECT_FALSE(game::context().buttonBusy) << label;
    }
}

TEST(ButtonDispatch, WidgetEventsIgnoreTheLockAndPlayNoAnimation) {
    MenuWorld m;
    m.tap("resume");
    ASSERT_TRUE(game::context().buttonBusy);
    m.run.clearAudio();
    // Calls the handler directly, as a widget would, with no touch involved. The lock set by
    // "resume" would have swallowed a tap at this point.
    m.ui->RetryButtonClick();
    m.run.step(); // the click reaches the runner's audio with the frame
    EXPECT_EQ(m.clicks(), 1);
    EXPECT_FALSE(m.tapping("retry"));
    m.ui->OnMusicButtonClick();
    EXPECT_EQ(m.object("music_play").get<rt::Image>()->sprite(), &m.pictures[7]);
    EXPECT_TRUE(m.musicMuted());
    // The retry runs its own half second. One frame of it has passed in the step above, which the
    // 1.5 frame allowance covers.
    EXPECT_NEAR(m.secondsUntil([&] { return m.scene() == "PlayScene"; }), 0.5, 1.5 * kFrame);
}

TEST(ButtonDispatch, ALaterSceneWithItsOwnDispatcherKeepsTheFirst) {
    MenuWorld m;
    ButtonController* first = game::context().parts.buttons;
    ASSERT_NE(first, nullptr);
    // A second set of pictures, so that the check at the end can tell whose sprites the surviving
    // dispatcher holds.
    std::array<rt::Sprite, 8> others{};
    m.run.world().registerScene("Second", [&](rt::World& w) {
        auto& copy = w.create("ButtonController").add<ButtonController>();
        for (std::size_t i = 0; i < others.size(); ++i) {
            copy.ButtonSprite[i] = &others[i];
        }
    });
    m.run.world().openScene("Second");
    m.run.step(2);
    int dispatchers = 0;
    m.run.world().forEachObject([&](const rt::SceneObject& o) {
        // Adds 1 for each live dispatcher, as a bool counts as 0 or 1. The copy may still be
        // visited after it is deleted, hence the first test.
        dispatchers += !o.isDeleted() && o.get<ButtonController>() != nullptr;
    });
    EXPECT_EQ(dispatchers, 1);
    EXPECT_EQ(game::context().parts.buttons, first);
    EXPECT_EQ(first->ButtonSprite[0], &m.pictures[0]);
}

namespace {

// The pause button on a collider below the touch buttons, and the play's timer, counting.
void addPauseButton(rt::World& w) {
    // Run by MenuWorld as an extra step while it builds its scene. The animation starts disabled,
    // so that the test can see the press switch it on.
    auto& pause = w.create("pause");
    pause.transform().setLocalPosition({0.0f, -3.0f, 0.0f});
    pause.add<rt::BoxCollider2D>(rt::Vec2{0.8f, 0.8f});
    auto& animation = pause.add<rt::Animation>();
    animation.addClip(rt::AnimClip{.name = "Idle"});
    animation.addClip(rt::AnimClip{.name = "ButtonPress", .length = 0.08f});
    animation.addClip(rt::AnimClip{.name = "ButtonUp", .length = 0.18f});
    animation.setEnabled(false);
    pause.add<PauseButton>();
    // A long countdown that is already counting when the timer starts.
    rt::engine().prefs().setInt("FT", 1);
    // Long enough that the countdown cannot end the play in the few frames of the test and change
    // the state by itself.
    game::play().setSecondsLeft(100.0f);
    w.create("Timer").add<Timer>();
}

} // namespace

TEST(PauseButton, PausesWhenLetGoOverItselfOnly) {
    struct Case {
        rt::Vec2 releaseAt;
        std::int32_t state;
    };
    // The first release is on the button's centre; the second is 1.5 units below it, well outside
    // the 0.8 box.
    for (const Case c :
         {Case{{0.0f, -3.0f}, PlaySession::kPaused}, Case{{0.0f, -4.5f}, PlaySession::kPlaying}}) {
        MenuWorld m(addPauseButton);
        ASSERT_EQ(game::play().state(), PlaySession::kPlaying);
        rt::SceneObject* pause = m.run.world().find("pause");
        auto* animation = pause->get<rt::Animation>();

        m.run.pressWorld({0.0f, -3.0f});
        m.run.step();
        EXPECT_EQ(m.clicks(), 1);
        EXPECT_TRUE(animation->enabled());
        EXPECT_EQ(animation->currentClip(), "ButtonPress");
        m.run.releaseWorld(c.releaseAt);
        m.run.step();
        // The button springs back wherever the finger lifts, and the release adds no second click.
        // Only the pause depends on the place, and the countdown stops with it.
        EXPECT_EQ(animation->currentClip(), "ButtonUp");
        EXPECT_EQ(m.clicks(), 1);
        EXPECT_EQ(game::play().state(), c.state);
        EXPECT_EQ(game::play().ticking(), c.state == PlaySession::kPlaying);
    }
}
