// Opens the level a replay was recorded on, as the game does for --replay: the runner takes the
// replay's seed and screen size, the store its tutorial flag, and the level starts.
//
//   TestRunner run(replayOptions(*replay));
//   openReplayedLevel(run, *replay);
//   run.play(*replay);
#pragma once

#include "play/Timer.h"
#include "runtime/Replay.h"
#include "runtime/headless/HeadlessRunner.h"
#include "scenes/PlayScene.h"

namespace testing_support {

inline rt::HeadlessOptions replayOptions(const rt::Replay& replay) {
    return {.engine = {.seed = replay.header.seed,
                       .screenWidth = replay.header.screenWidth,
                       .screenHeight = replay.header.screenHeight}};
}

inline void openReplayedLevel(rt::HeadlessRunner& run, const rt::Replay& replay) {
    run.engine().prefs().setInt(Timer::FT, replay.header.firstTimeFlag);
    scenes::registerPlayScene(run.world());
    scenes::registerLevelStartScene(run.world(), replay.header.level);
    run.open(scenes::kLevelStartScene);
}

} // namespace testing_support
