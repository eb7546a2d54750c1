// Sound effects, music muting and the audio objects that outlive scene loads.
#include "TestWorld.h"
#include "audio/Music.h"
#include "audio/Sound.h"
#include "audio/SoundController.h"
#include "audio/SoundSwitches.h"
#include "runtime/Engine.h"
#include "scenes/AssetNames.h"
#include "scenes/AudioObjects.h"
#include "session/Context.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace testing_support;
using K = rt::AudioCommand::Kind;

namespace {

// Every test begins in the "Home" scene with its audio objects built and one step run. The
// runner's audio log gathers commands across steps until clearAudio() is called, so a test that
// checks an exact list clears it first, or else counts what the scene itself started.
class AudioTest : public ::testing::Test {
protected:
    TestRunner run;

    void SetUp() override {
        // The context is reached through a global function and is not part of the fixture, so its
        // slots are emptied before a scene loads. A slot still filled would make the new objects
        // count as second copies, which remove themselves.
        game::context().parts.sound = nullptr;
        game::context().soundOn = false;
        game::context().parts.music = nullptr;
        game::context().parts.keeper = nullptr;
        run.world().registerScene("Home", [](rt::World& w) { addAudioObjects(w); });
        // Another scene with its own copies and something of its own beside them.
        run.world().registerScene("Play", [](rt::World& w) {
            w.create("Board");
            addAudioObjects(w);
        });
        // No audio objects here, so loading this scene shows whether the earlier ones survive when
        // no copy arrives.
        run.world().registerScene("Empty", [](rt::World& w) { w.create("Map"); });
        run.open("Home");
        // After this step the log already holds the Play of the music source.
        run.step();
    }

    // Keeps only the order and number of commands; clip, source and mute flag have to be checked
    // on run.audio() itself.
    std::vector<K> kinds() const {
        std::vector<K> out;
        for (const auto& c : run.audio()) {
            out.push_back(c.kind);
        }
        return out;
    }

    // Objects marked deleted are passed over, so a copy that has removed itself isn't counted even
    // while the walk still reaches it.
    int countWith(const std::function<bool(const rt::SceneObject&)>& has) {
        int n = 0;
        run.world().forEachObject([&](const rt::SceneObject& o) {
            if (!o.isDeleted() && has(o)) {
                ++n;
            }
        });
        return n;
    }

    // Dereferences the current sound without a check, so a test must know that the slot is filled
    // before calling this.
    rt::AudioSource& soundSource() {
        return *game::context().parts.sound->object().get<rt::AudioSource>();
    }
};

// One row of the effect table: `clip` is an index into assets::kSoundClips, and `call` is only the
// label shown when a check fails.
struct Effect {
    std::string call;
    std::function<void(Sound&)> play;
    int clip;
};

// Together the rows reach every clip index from 0 to 20. Chain counts from 9 up share clip 9, so
// select(9), select(10) and select(49) all expect it, while praise(n) expects clip 17 + n.
std::vector<Effect> everyEffect() {
    std::vector<Effect> table = {
        {"click", [](Sound& s) { s.click(); }, 0},
        {"select(9)", [](Sound& s) { s.select(9); }, 9},
        {"select(10)", [](Sound& s) { s.select(10); }, 9},
        {"select(49)", [](Sound& s) { s.select(49); }, 9},
        {"fire", [](Sound& s) { s.fire(); }, 10},
        {"waring", [](Sound& s) { s.warning(); }, 11},
        {"win", [](Sound& s) { s.win(); }, 12},
        {"lose", [](Sound& s) { s.lose(); }, 13},
        {"popstar", [](Sound& s) { s.popstar(); }, 14},
        {"startgame", [](Sound& s) { s.startgame(); }, 15},
        {"blast", [](Sound& s) { s.blast(); }, 16},
        {"AddPower", [](Sound& s) { s.makePowerFruit(); }, 17},
        {"praise(1)", [](Sound& s) { s.praise(1); }, 18},
        {"praise(2)", [](Sound& s) { s.praise(2); }, 19},
        {"praise(3)", [](Sound& s) { s.praise(3); }, 20},
    };
    // Counts 1 to 8 have a clip each: n = 3 gives the row "select(3)" with clip 3. The lambda must
    // capture n by value, since it runs after the loop variable is gone.
    for (int n = 1; n <= 8; ++n) {
        table.push_back({"select(" + std::to_string(n) + ")", [n](Sound& s) { s.select(n); }, n});
    }
    return table;
}

} // namespace

TEST_F(AudioTest, EachEffectPlaysItsOwnClipOnceAsAOneShot) {
    ASSERT_NE(game::context().parts.sound, nullptr);
    game::context().soundOn = true;
    const int source = soundSource().id();
    for (const Effect& e : everyEffect()) {
        SCOPED_TRACE(e.call);
        // Cleared for each row, so the single command expected below can only come from this
        // effect.
        run.clearAudio();
        e.play(*game::context().parts.sound);
        run.step();
        // Must stop the test on failure, because the next line indexes the first command.
        ASSERT_EQ(run.audio().size(), 1u);
        const rt::AudioCommand& c = run.audio()[0];
        EXPECT_EQ(c.kind, K::PlayOneShot);
        EXPECT_EQ(c.source, source);
        ASSERT_NE(c.clip, nullptr);
        EXPECT_EQ(c.clip->name, assets::kSoundClips[static_cast<std::size_t>(e.clip)]);
    }
    // Overlapping effects are all sent; none cuts another.
    run.clearAudio();
    game::context().parts.sound->blast();
    game::context().parts.sound->select(2);
    run.step();
    EXPECT_EQ(kinds(), (std::vector<K>{K::PlayOneShot, K::PlayOneShot}));
}

TEST_F(AudioTest, EffectsAreSilentWhileSoundIsSwitchedOff) {
    game::context().soundOn = false;
    // Drops the music's own Play, which would otherwise make the log non-empty at the check below.
    run.clearAudio();
    for (const Effect& e : everyEffect()) {
        e.play(*game::context().parts.sound);
    }
    run.step();
    EXPECT_TRUE(run.audio().empty());

    // A count below any chain length, or a praise level outside the calls, has no clip: nothing
    // plays, nothing is read out of range.
    game::context().soundOn = true;
    // The switch is on by now, so silence can only come from the argument being out of range.
    game::context().parts.sound->select(-1);
    game::context().parts.sound->praise(0);
    game::context().parts.sound->praise(Sound::PRAISE_LEVELS + 1);
    run.step();
    EXPECT_TRUE(run.audio().empty());
}

TEST_F(AudioTest, MusicStartsOnItsOwnAndMutingNeverRestartsIt) {
    ASSERT_NE(game::context().parts.music, nullptr);
    ASSERT_EQ(kinds(), std::vector<K>{K::Play}); // the music source started with the scene
    EXPECT_EQ(run.audio()[0].clip->name, assets::kMusic);
    EXPECT_TRUE(run.audio()[0].loop);
    run.clearAudio();

    game::context().parts.music->MusicOFF();
    // The repeated call adds no command: of the two SetMute entries expected below, one mutes and
    // the other unmutes.
    game::context().parts.music->MusicOFF();
    run.step();
    game::context().parts.music->MusicON();
    run.step();
    EXPECT_EQ(kinds(), (std::vector<K>{K::SetMute, K::SetMute}));
    EXPECT_TRUE(run.audio()[0].mute);
    EXPECT_FALSE(run.audio()[1].mute);
    EXPECT_TRUE(game::context().parts.music->audiosource->isPlaying());
}

TEST_F(AudioTest, ScenesWithCopiesKeepTheFirstInstancesAndTheRunningMusic) {
    Sound* sound = game::context().parts.sound;
    Music* music = game::context().parts.music;
    SoundController* controller = game::context().parts.keeper;
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(music, nullptr);
    ASSERT_NE(controller, nullptr);
    const int musicSource = music->audiosource->id();
    // Muted before the scene changes, so that the mute still being set at the end shows that the
    // same source lived on.
    game::context().parts.music->MusicOFF();
    run.step();
    // Comes after the step, so the SetMute just sent is dropped and any later entry would come
    // from a scene load.
    run.clearAudio();

    // Covers a scene with copies, one without, the first scene again, and copies once more.
    for (const char* scene : {"Play", "Empty", "Home", "Play"}) {
        SCOPED_TRACE(scene);
        run.open(scene);
        run.step(2);
        EXPECT_EQ(game::context().parts.sound, sound);
        EXPECT_EQ(game::context().parts.music, music);
        EXPECT_EQ(game::context().parts.keeper, controller);
        EXPECT_EQ(countWith([](auto& o) { return o.template get<Sound>() != nullptr; }), 1);
        EXPECT_EQ(countWith([](auto& o) { return o.template get<Music>() != nullptr; }), 1);
        EXPECT_EQ(countWith([](auto& o) { return o.template get<SoundController>() != nullptr; }),
                  1);
        // Two sources remain, one for the effects and one for the music.
        EXPECT_EQ(countWith([](auto& o) { return o.template get<rt::AudioSource>() != nullptr; }),
                  2);
    }
    // No copy's music source ever started, and the survivor was never stopped or restarted.
    EXPECT_TRUE(run.audio().empty());
    EXPECT_TRUE(music->audiosource->isPlaying());
    EXPECT_TRUE(music->audiosource->mute()); // the switch survives with the object
    EXPECT_EQ(music->audiosource->id(), musicSource);

    game::context().soundOn = true;
    game::context().parts.sound->click();
    run.step();
    ASSERT_EQ(run.audio().size(), 1u);
    EXPECT_EQ(run.audio()[0].source, soundSource().id());
}

TEST_F(AudioTest, AFreedInstanceIsNoLongerCurrentAndTheNextOneTakesOver) {
    run.world().destroy(&game::context().parts.sound->object());
    run.world().destroy(&game::context().parts.music->object());
    // The slots are read only after a step has followed the destroy calls.
    run.step();
    EXPECT_EQ(game::context().parts.sound, nullptr);
    EXPECT_EQ(game::context().parts.music, nullptr);
    EXPECT_NE(game::context().parts.keeper, nullptr);
    run.clearAudio();

    // This scene brings a full set. Its sound and music fill the empty slots, while its
    // SoundController finds the first one still current and goes, which leaves the count at 1.
    run.open("Play");
    run.step();
    ASSERT_NE(game::context().parts.sound, nullptr);
    ASSERT_NE(game::context().parts.music, nullptr);
    EXPECT_EQ(kinds(), std::vector<K>{K::Play}); // the new music source starts its tune
    EXPECT_EQ(countWith([](auto& o) { return o.template get<SoundController>() != nullptr; }), 1);
}

TEST_F(AudioTest, StoredSwitchesReadZeroOrNothingAsOnAndAnythingElseAsOff) {
    // The first two numbers are what is stored and the two flags what should result. They run
    // opposite ways: soundOn is true when sound is on, musicMuted is true when music is off.
    struct Case {
        const char* what;
        int sound; // -1: no key
        int music;
        bool soundOn;
        bool musicMuted;
    };
    const Case cases[] = {
        {"fresh install", -1, -1, true, false},
        {"both off", 1, 1, false, true},
        {"two counts as off", 2, 0, false, false},
        {"zero is on", 0, 2, true, true},
    };
    for (const Case& c : cases) {
        auto& prefs = rt::engine().prefs();
        // Without this, a row that stores no key would read the value left by the row before.
        prefs.deleteAll();
        if (c.sound >= 0) {
            prefs.setInt(sound_switches::SOUNDSTATE, c.sound);
        }
        if (c.music >= 0) {
            prefs.setInt(sound_switches::MUSICSTATE, c.music);
        }
        // The switch and the music source carry over between rows, so both must be set anew each
        // time: after "both off", a stored music value of 0 has to lift the mute again.
        sound_switches::applyStored();
        EXPECT_EQ(game::context().soundOn, c.soundOn) << c.what;
        EXPECT_EQ(game::context().parts.music->audiosource->mute(), c.musicMuted) << c.what;
    }
}
