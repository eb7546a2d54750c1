// A first scene for the menu scripts, headless: the sound and music players, the button
// dispatcher with eight pictures of its own, a widget-handler object, and one touch button for
// every name the dispatcher knows (and a second "retry"), each on its own spot of the world.
// The scenes the transitions open are markers, so the test sees where a transition went.
//
//   MenuWorld m;
//   m.tap("retry");                 // press and release on it
//   m.secondsUntil([&] { return m.scene() == "PlayScene"; });
#pragma once

#include "TestWorld.h"
#include "audio/Music.h"
#include "audio/Sound.h"
#include "buttons/ButtonController.h"
#include "buttons/UIController.h"
#include "play/PlayStart.h"
#include "play/Timer.h"
#include "runtime/Engine.h"
#include "session/Context.h"

#include <array>
#include <functional>
#include <map>
#include <string>

namespace testing_support {

struct MenuWorld {
    using Extra = std::function<void(rt::World&)>;

    TestRunner run;
    std::array<rt::AudioClip, Sound::CLIP_COUNT> clips{};
    std::array<rt::Sprite, 8> pictures{};
    std::map<std::string, rt::Vec2> spots;
    UIController* ui = nullptr;

    // `registerMaps` false leaves "MapsScene" unknown, as it is before the map is built.
    explicit MenuWorld(Extra extra = {}, bool registerMaps = true) {
        // The runner's engine starts with a fresh game state; only the switch differs.
        game::context().soundOn = true;
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            pictures[i].name = "switch" + std::to_string(i);
        }
        spots = {{"play", {-2, 3}},      {"sound", {-1, 3}},    {"music", {0, 3}},
                 {"back", {1, 3}},       {"resume", {2, 3}},    {"retry", {-2, 1}},
                 {"menu", {-1, 1}},      {"next", {0, 1}},      {"sound_play", {1, 1}},
                 {"music_play", {2, 1}}, {"retry#2", {-2, -1}}, {"unknown", {0, -1}}};
        run.world().registerScene("Buttons", [this, extra](rt::World& w) {
            build(w);
            if (extra) {
                extra(w);
            }
        });
        for (const char* name : {"HomeScene", "PlayScene"}) {
            run.world().registerScene(name, [](rt::World& w) { w.create("Marker"); });
        }
        if (registerMaps) {
            run.world().registerScene("MapsScene", [](rt::World& w) { w.create("Marker"); });
        }
        run.open("Buttons");
        run.step();
    }

    void build(rt::World& w) {
        auto& sound = w.create("Sound");
        auto& player = sound.add<Sound>();
        for (std::size_t i = 0; i < clips.size(); ++i) {
            player.aclip[i] = &clips[i];
        }
        sound.add<rt::AudioSource>();
        auto& music = w.create("Music");
        auto& tune = music.add<Music>();
        tune.audiosource = &music.add<rt::AudioSource>();

        auto& dispatcher = w.create("ButtonController").add<ButtonController>();
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            dispatcher.ButtonSprite[i] = &pictures[i];
        }
        ui = &w.create("UIController").add<UIController>();

        for (const auto& [key, at] : spots) {
            auto& o = w.create(key.substr(0, key.find('#')));
            o.transform().setLocalPosition({at.x, at.y, 0.0f});
            o.add<rt::BoxCollider2D>(rt::Vec2{0.8f, 0.8f});
            o.add<rt::SpriteRenderer>();
            o.add<rt::Image>();
            auto& tap = o.add<rt::Animation>();
            tap.playOnEnable = false;
            tap.addClip(rt::AnimClip{.name = "Tap", .length = 0.26f});
        }
    }

    const std::string& scene() { return run.world().sceneName(); }
    rt::SceneObject& object(const std::string& spot) {
        rt::SceneObject* found = nullptr;
        const rt::Vec2 at = spots.at(spot);
        run.world().forEachObject([&](rt::SceneObject& o) {
            if (!o.isDeleted() && o.get<rt::BoxCollider2D>() &&
                o.transform().position().xy() == at) {
                found = &o;
            }
        });
        return *found;
    }
    bool tapping(const std::string& spot) {
        return object(spot).get<rt::Animation>()->isPlaying("Tap");
    }

    // A press on one spot released on another (the same by default), a frame each.
    void tap(const std::string& pressOn, const std::string& releaseOn = "") {
        tapAt(spots.at(pressOn), spots.at(releaseOn.empty() ? pressOn : releaseOn));
    }
    void tapAt(rt::Vec2 pressWorld, rt::Vec2 releaseWorld) {
        run.pressWorld(pressWorld);
        run.step();
        run.releaseWorld(releaseWorld);
        run.step();
    }

    int clicks() const {
        int n = 0;
        for (const auto& c : run.audio()) {
            n += c.kind == rt::AudioCommand::Kind::PlayOneShot && c.clip == &clips[0];
        }
        return n;
    }
    bool musicMuted() const { return game::context().parts.music->audiosource->mute(); }

    // Steps a frame at a time until `done` holds (at most `limit` seconds); answers the game time
    // that took, or a negative number when it never held.
    double secondsUntil(const std::function<bool()>& done, double limit = 10.0) {
        const double start = run.engine().time().time();
        while (run.engine().time().time() - start < limit) {
            if (done()) {
                return run.engine().time().time() - start;
            }
            run.step();
        }
        return -1.0;
    }
};

} // namespace testing_support
