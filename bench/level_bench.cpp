// A played level simulated headless, as fast as it runs: the recorded wild-cascade play, then the
// countdown left to run out to the level's result. Timed with a steady clock, with and without
// the draw list (which a headless run without a screenshot skips), each against the level's own
// game time: how many times faster than real time the level plays.
//   level_bench REPLAY [RUNS] [--undrawn-only]
//                       prints the median of RUNS (default 5) runs of each kind; with
//                       --undrawn-only, runs only the kind without the draw list (for a profiler)
#include "ReplayedLevel.h"
#include "TempDir.h"
#include "play/Timer.h"
#include "runtime/Log.h"
#include "runtime/Replay.h"
#include "session/Context.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

struct LevelRun {
    double wallSeconds = 0.0;
    double gameSeconds = 0.0;
    long frames = 0;
};

// The countdown ends well within this; it only stops a run that never ends.
constexpr int kMaxFramesAfterReplay = 60 * 600;

LevelRun playLevel(const rt::Replay& replay, bool buildsDrawList) {
    const testing_support::TempDir dir("orchard-level-bench");
    rt::HeadlessOptions options = testing_support::replayOptions(replay);
    options.engine.prefsFile = dir.file("prefs.json");
    options.buildsDrawList = buildsDrawList;
    rt::HeadlessRunner run(options);
    testing_support::openReplayedLevel(run, replay);
    const auto start = std::chrono::steady_clock::now();
    long frames = run.play(replay);
    while (game::play().state() == PlaySession::kPlaying && frames < kMaxFramesAfterReplay) {
        run.step();
        ++frames;
    }
    LevelRun r;
    r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.gameSeconds = run.engine().time().time();
    r.frames = frames;
    return r;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: level_bench REPLAY [RUNS]\n");
        return 2;
    }
    const std::optional<rt::Replay> replay = rt::readReplay(argv[1]);
    if (!replay) {
        std::fprintf(stderr, "level_bench: %s is not a replay\n", argv[1]);
        return 1;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const bool undrawnOnly = argc > 3 && std::string_view(argv[3]) == "--undrawn-only";
    rt::setLogEcho(false);
    std::vector<double> drawn, undrawn;
    LevelRun last;
    for (int i = 0; i < runs; ++i) {
        // Pair by pair, so a busy moment of the machine falls on both kinds alike.
        drawn.push_back(undrawnOnly ? 0.0 : playLevel(*replay, true).wallSeconds);
        last = playLevel(*replay, false);
        undrawn.push_back(last.wallSeconds);
    }
    const double d = median(drawn), u = median(undrawn);
    std::printf("headless level: %.1f s of game time in %ld frames; with the draw list %.2f ms "
                "(%.0fx real time), without it %.2f ms (%.0fx real time, %.2f us per frame); "
                "speed-up %.2f\n",
                last.gameSeconds, last.frames, d * 1e3, last.gameSeconds / d, u * 1e3,
                last.gameSeconds / u, u / static_cast<double>(last.frames) * 1e6, d / u);
    return 0;
}
