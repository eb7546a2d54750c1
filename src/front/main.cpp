// Orchard Chain: the game in a window or headless, with the SDL backend. Its headless twin,
// orchard-chain-headless (main_headless.cpp), runs the same without linking SDL.
//
//   orchard-chain                 the game in a window, from its start-up scene: the splash, the
//                                 title screen, the level map, the plays
//   orchard-chain --headless      the same loop without a window, for --frames frames
//   --level N                     straight into a play of level N (a shortcut past the title and
//                                 the map, for development, recording and replays)
//   --showcase                    the runtime showcase scene instead of the game
//   --screenshot FILE             after the run, save the last frame as PNG (software renderer)
//   --frames N                    stop after N frames (window: 0 = until closed; headless: 600)
//   --record FILE                 with --level: write the run's replay to FILE
//   --replay FILE                 play FILE's frames instead of the player's input (with
//                                 --headless: no window); its seed, level and tutorial switch
//                                 replace --seed and --level, on a throwaway preference file
//   --print-board                 print the board, score and game state to stdout when the level
//                                 starts and after each chain has settled
//   --size WxH                    the screen in pixels: headless, the game's screen (narrowed to
//                                 3:4 when wider, as a window shows it); in a window, its size
//                                 at opening
//   --seed N                      deal from seed N (without it, from the system's entropy; the
//                                 seed is logged, so any run can be dealt again)
//   --version                     the version and the commit built from (also the window's title
//                                 and the log's first line)
//   --log                         the log on standard error too (it always goes to log.txt
//                                 beside the preference file, LogFile.h)
//   --prefs FILE, --assets DIR, --software, --report-first-frame
//
// The options are read strictly (CommandLine.h): a bad value exits with status 2.
// A recorded or replayed run ends by printing "replay: frames=N score=S state=G", so that a run
// and its replay can be compared line for line.
#include "HeapCount.h"
#include "Launch.h"
#include "play/Timer.h"
#include "progress/LevelRecords.h"
#include "runtime/Engine.h"
#include "runtime/ReplayRecorder.h"
#include "scenes/AssetList.h"
#include "scenes/StartupScene.h"
#include "sdl/FrameCapture.h"
#include "sdl/SdlApp.h"
#include "version/Version.h"

#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

// What the first scene's first frame shows, for the window to decode while it opens.
std::vector<std::string> firstPictures(const Options& o) {
    return o.level > 0 || o.showcase ? std::vector<std::string>{} : scenes::startupFirstPictures();
}

// The sounds the game plays; the showcase plays its own as well.
std::vector<std::string> gameSounds(const Options& o) {
    if (o.showcase) {
        return {};
    }
    const std::vector<assets::Name> names = assets::soundNames();
    return {names.begin(), names.end()};
}

bool saveFrame(rt::Engine& engine, const std::string& assetDir, const std::string& pngFile) {
    rt::sdl::FrameCapture capture(engine, assetDir);
    return capture.save(pngFile);
}

int runWindow(const Options& o, const rt::Replay* replay) {
    rt::Engine engine(
        {.prefsFile = o.prefs, .seed = *o.seed, .prefsMerge = LevelRecords::MergeRecord});
    rt::sdl::SdlApp app(engine, {.assetDir = o.assets,
                                 .title = versionLine(),
                                 .software = o.software,
                                 .windowSize = {o.size.w, o.size.h},
                                 .maxFrames = o.frames < 0 ? 0 : o.frames,
                                 // The window shows its first frame as soon as a bare one would.
                                 .loadAfterFirstFrame = true,
                                 .onlySounds = gameSounds(o),
                                 .detailForScreen = true,
                                 .backdropPagesWhenShown = true,
                                 .firstPictures = firstPictures(o),
                                 .reportFirstFrame = o.reportFirstFrame,
                                 .reportFrames = o.reportFrames,
                                 .allocations = heapAllocations,
                                 .onLoaded = traceHeapAllocationsFromNow});
    if (!app.ok()) {
        // SDL's own reason is what tells a missing display from a display that refused us.
        std::cerr << "orchard-chain: no window could be opened (is there a display?): "
                  << app.problem() << "; try --headless\n";
        return 1;
    }
    if (replay) {
        app.play(*replay);
        engine.prefs().setInt(Timer::FT, replay->header.firstTimeFlag);
    }
    logScreenRatio(engine);
    std::optional<rt::ReplayRecorder> recorder;
    if (!o.record.empty()) {
        recorder.emplace(o.record, replayHeader(engine, o));
        app.record(*recorder);
    }
    engine.world().openSceneNow(registerScenes(engine.world(), o));
    int status = app.run();
    if (recorder && !recorder->finish()) {
        status = 1;
    }
    if (replay || recorder) {
        printReplayResult(engine);
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
    return launch(argc, argv, {.runWindow = runWindow, .saveFrame = saveFrame});
}
