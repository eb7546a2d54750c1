// The headless backend: the engine's loop with no window, stepped by a fixed duration.
//
// Tests, bots and benchmarks script the pointer and the back key one step at a time:
//
//   rt::HeadlessRunner run({.engine = {.prefsFile = dir / "prefs.json"}});
//   run.engine().world().registerScene("PlayScene", buildPlay);
//   run.open("PlayScene");
//   run.step();                         // one frame
//   run.pressWorld({0.0f, 1.0f});       // the press is seen by the next step
//   run.step();
//   run.moveWorld({0.66f, 1.0f}); run.step();
//   run.release(); run.step();
//
// A run can be recorded to a replay file and a replay played back frame for frame (Replay.h):
//
//   rt::ReplayRecorder out(file, header);  run.record(&out);  ... steps ...
//   rt::HeadlessRunner again({.engine = {.seed = replay.header.seed, ...}});  again.play(replay);
//
// Log lines are captured from construction on; audio commands of every step are kept in order.
#pragma once

#include "runtime/Engine.h"
#include "runtime/Log.h"
#include "runtime/Replay.h"
#include "runtime/ReplayRecorder.h"

#include <filesystem>
#include <vector>

namespace rt {

struct HeadlessOptions {
    EngineConfig engine{};
    double stepSeconds = 1.0 / 60.0;
    // False when no frame of the run is looked at: the engine builds no draw list.
    bool buildsDrawList = true;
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
    // Focus lost, as a window reports it: the game hears it now, and a recording marks the
    // next frame with it.
    void goToBackground();

    // Replays. While a recorder is set, every frame is also written to it (nullptr stops).
    void record(ReplayRecorder* recorder) { recorder_ = recorder; }
    // One recorded frame exactly: the background first, then its screen size and its input.
    void playFrame(const ReplayFrame& frame);
    // Plays the replay's frames in order (at most `maxFrames` when not negative), stopping
    // early when the game quits; answers how many frames ran.
    long play(const Replay& replay, long maxFrames = -1);

private:
    void runFrame(double seconds);
    void feed(const FrameInput& input);

    HeadlessOptions options_;
    LogCapture log_;
    Engine engine_;
    FrameInput next_;
    bool held_ = false;
    bool wentToBackground_ = false;
    ReplayRecorder* recorder_ = nullptr;
    std::vector<AudioCommand> audio_;
};

} // namespace rt
