// Opens the level a replay was recorded on, as the game does for --replay: the runner takes the
// replay's seed and screen size, the store its tutorial flag, and the level starts.
//
//   TestRunner run(replayOptions(*replay));
//   openReplayedLevel(run, *replay);
//   run.play(*replay);
#pragma once

#include "headless/HeadlessRunner.h"
#include "play/Timer.h"
#include "runtime/Replay.h"
#include "scenes/PlayScene.h"

#include <cmath>

namespace testing_support {

inline rt::HeadlessOptions replayOptions(const rt::Replay& replay) {
    return {.engine = {.seed = replay.header.seed,
                       .screenWidth = replay.header.screenWidth,
                       .screenHeight = replay.header.screenHeight}};
}

// The replay as a screen `width` pixels wide of the same shape would have recorded it: the
// layout scales with the screen, so the pointer's positions scale with it and land on the same
// fruits.
inline rt::Replay replayScaledTo(rt::Replay replay, int width) {
    const double k = static_cast<double>(width) / replay.header.screenWidth;
    const auto side = [k](int pixels) { return static_cast<int>(std::lround(pixels * k)); };
    replay.header.screenWidth = side(replay.header.screenWidth);
    replay.header.screenHeight = side(replay.header.screenHeight);
    for (rt::ReplayFrame& frame : replay.frames) {
        frame.input.pointerPosition.x = static_cast<float>(frame.input.pointerPosition.x * k);
        frame.input.pointerPosition.y = static_cast<float>(frame.input.pointerPosition.y * k);
        frame.screenWidth = side(frame.screenWidth);
        frame.screenHeight = side(frame.screenHeight);
    }
    return replay;
}

inline void openReplayedLevel(rt::HeadlessRunner& run, const rt::Replay& replay) {
    run.engine().prefs().setInt(Timer::FT, replay.header.firstTimeFlag);
    scenes::registerPlayScene(run.world());
    scenes::registerLevelStartScene(run.world(), replay.header.level);
    run.open(scenes::kLevelStartScene);
}

} // namespace testing_support
