// What the game's two programs share: the command line, the log, the store, a replay's
// throwaway store and the headless run. The window and the frame capture are the SDL backend's:
// the program that links it passes them in, and the headless program, which links no SDL library
// and so starts in a few milliseconds, passes none.
#pragma once

#include "CommandLine.h"
#include "runtime/Engine.h"
#include "runtime/Replay.h"

#include <string>

struct Frontend {
    // Runs the game in a window; null in a program without one (--headless is then implied).
    int (*runWindow)(const Options& options, const rt::Replay* replay) = nullptr;
    // Saves the engine's current frame as PNG, false when it could not; null in a program that
    // draws nothing (--screenshot is then refused).
    bool (*saveFrame)(rt::Engine& engine, const std::string& assetDir,
                      const std::string& pngFile) = nullptr;
};

// The whole program: reads the command line and runs; answers the exit status.
int launch(int argc, char** argv, const Frontend& frontend);

// For the window: every scene registered, and the one to open first.
const char* registerScenes(rt::World& world, const Options& options);
// What a replay starts from: the seed, the level, the tutorial switch and the screen size.
rt::ReplayHeader replayHeader(rt::Engine& engine, const Options& options);
// "replay: frames=N score=S state=G", for comparing a run with its replay.
void printReplayResult(rt::Engine& engine);
void logScreenRatio(rt::Engine& engine);
