// The player's settings as the store keeps them: what a store without them reads as, what a
// hand-edited one is held to, the buzz only where there is a motor and the player wants it, and
// reduced motion sparing the board its shake.
#include "TestWorld.h"
#include "effects/ClearFeedback.h"
#include "runtime/Device.h"
#include "runtime/Engine.h"
#include "settings/Settings.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace testing_support;

// Nothing is written before the first reads, so each value here is a default: full volume, a gain
// of 1, no vibration, no reduced motion and the normal clock.
TEST(Settings, AStoreWithoutThemReadsAsTheGamePlayedBefore) {
    TestRunner run;
    EXPECT_EQ(settings::musicVolume(), 100);
    EXPECT_EQ(settings::soundVolume(), 100);
    EXPECT_FLOAT_EQ(settings::gainOf(settings::musicVolume()), 1.0f);
    EXPECT_FALSE(settings::vibration());
    EXPECT_FALSE(settings::reducedMotion());
    EXPECT_EQ(settings::clock(), settings::Clock::Normal);
    // The device's wish holds until the player chooses, either way.
    run.engine().device().setPrefersReducedMotion(true);
    EXPECT_TRUE(settings::reducedMotion());
    // Storing false is a choice, not the same as storing nothing: it must win over the device's
    // wish, which is still true.
    settings::setReducedMotion(false);
    EXPECT_FALSE(settings::reducedMotion());
}

TEST(Settings, HandEditedValuesAreHeldToWhatTheControlsCanSet) {
    TestRunner run;
    auto& prefs = run.engine().prefs();
    struct Case {
        std::int32_t stored;
        std::int32_t volume;
    };
    for (const Case c : {Case{250, 100}, Case{-5, 0}, Case{40, 40}}) {
        // Written straight to the store, past the setters, so it is the reading that must hold 250
        // to 100 and -5 to 0.
        prefs.setInt(settings::MUSIC_VOLUME, c.stored);
        EXPECT_EQ(settings::musicVolume(), c.volume) << c.stored;
    }
    // The setter holds its value too: the store itself must contain 100, not 130.
    settings::setSoundVolume(130);
    EXPECT_EQ(prefs.getInt(settings::SOUND_VOLUME), 100);
    // An unknown clock value falls back to Normal instead of moving to the nearest valid one: 3
    // does not become Off, although 2 is Off.
    for (const std::int32_t stored : {3, -1, 99}) {
        prefs.setInt(settings::CLOCK, stored);
        EXPECT_EQ(settings::clock(), settings::Clock::Normal) << stored;
    }
    prefs.setInt(settings::CLOCK, 2);
    EXPECT_EQ(settings::clock(), settings::Clock::Off);
}

TEST(Settings, TheBuzzComesOnlyWithAMotorAndTheSwitchOn) {
    struct Case {
        bool motor;
        bool on;
        std::size_t buzzes;
    };
    for (const Case c : {Case{false, true, 0}, Case{true, false, 0}, Case{true, true, 1}}) {
        TestRunner run;
        std::vector<int> buzzes;
        // A device that was never given a vibrator counts as having no motor, so buzz must then do
        // nothing even with the switch on.
        if (c.motor) {
            run.engine().device().setVibrator([&buzzes](int ms) { buzzes.push_back(ms); });
        }
        settings::setVibration(c.on);
        settings::buzz(20);
        EXPECT_EQ(buzzes.size(), c.buzzes) << c.motor << c.on;
    }
}

TEST(Settings, ReducedMotionSparesTheBoardItsShake) {
    for (const bool reduced : {false, true}) {
        TestRunner run;
        settings::setReducedMotion(reduced);
        // Both pointers are filled when the scene is built, so the scene must be opened before
        // either is used.
        ClearFeedback* feedback = nullptr;
        rt::SceneObject* board = nullptr;
        run.world().registerScene("Play", [&](rt::World& w) {
            board = &w.create("Board");
            feedback = &w.create("Feedback").add<ClearFeedback>();
            feedback->Board = board;
        });
        run.open("Play");
        run.step();
        feedback->shake();
        float reach = 0.0f;
        for (int i = 0; i < 10; ++i) {
            run.step();
            // The largest sideways offset over ten frames is kept, since a shaking board can pass
            // through the middle on a single frame.
            reach = std::max(reach, std::abs(board->transform().localPosition().x));
        }
        // One check covers both passes: the board must have moved without reduced motion, and must
        // not have left x = 0 with it.
        EXPECT_EQ(reach > 0.0f, !reduced) << "reduced motion " << reduced;
    }
}
