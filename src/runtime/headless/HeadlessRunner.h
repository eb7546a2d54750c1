// The headless backend: the engine's loop with no window, stepped by a fixed duration.
//
// Tests, bots and benchmarks script the pointer and the back key one step at a time:
//
//   rt::HeadlessRunner run({.prefsFile = dir / "prefs.json"});
//   run.engine().world().registerScene("PlayScene", buildPlay);
//   run.open("PlayScene");
//   run.step();                         // one frame
//   run.pressWorld({0.0f, 1.0f});       // the press is seen by the next step
//   run.step();
//   run.moveWorld({0.66f, 1.0f}); run.step();
//   run.release(); run.step();
//
// Log lines are captured from construction on; audio commands of every step are kept in order.
#pragma once

#include "runtime/Engine.h"
#include "runtime/Log.h"

#include <filesystem>
#include <vector>

namespace rt {

struct HeadlessOptions {
    std::filesystem::path prefsFile = "prefs.json";
    std::uint64_t seed = 0x5eedULL;
    int screenWidth = Screen::kDesignWidth;
    int screenHeight = Screen::kDesignHeight;
    double stepSeconds = 1.0 / 60.0;
};

class HeadlessRunner {
public:
    explicit HeadlessRunner(HeadlessOptions options = {});

    Engine& engine() { return engine_; }
    World& world() { return engine_.world(); }
    const LogCapture& log() const { return log_; }
    LogCapture& log() { return log_; }
    const DrawList& drawList() const { return engine_.drawList(); }
    // Every audio command since construction (or the last clearAudio), in order.
    const std::vector<AudioCommand>& audio() const { return audio_; }
    void clearAudio() { audio_.clear(); }

    void open(std::string_view scene) { engine_.world().openSceneNow(scene); }
    void step(int frames = 1);
    // Steps whole frames until at least `seconds` of game time have passed.
    void stepSeconds(double seconds);
    // Frames of a different length (stalls, slow machines).
    void stepWith(double seconds);
    double stepSeconds() const { return options_.stepSeconds; }

    // Pointer scripting: each call shapes the input of the next step.
    void press(Vec2 screen);
    void move(Vec2 screen);
    void release();
    void release(Vec2 screen) {
        move(screen);
        release();
    }
    void pressWorld(Vec2 world) { press(toScreen(world)); }
    void moveWorld(Vec2 world) { move(toScreen(world)); }
    void releaseWorld(Vec2 world) { release(toScreen(world)); }
    void backKey() { next_.backKeyWentDown = true; }
    Vec2 toScreen(Vec2 world);

private:
    void runFrame(double seconds);

    HeadlessOptions options_;
    LogCapture log_;
    Engine engine_;
    FrameInput next_;
    bool held_ = false;
    std::vector<AudioCommand> audio_;
};

} // namespace rt
