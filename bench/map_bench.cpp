// The level map at rest: the cost of a steady frame with 90 levels (the game's) and with 999
// (the most a tile draws), measured in the same run and printed as their ratio, with the heap
// allocations per frame. A map whose every page is visited every frame costs ten times as much
// at 999 levels; one that visits only the page in view costs about the same at both.
#include "TempDir.h"
#include "headless/HeadlessRunner.h"
#include "progress/LevelRecords.h"
#include "runtime/Engine.h"
#include "runtime/Log.h"
#include "scenes/MapsScene.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>

namespace {

struct Figures {
    long frames = 0;
    long allocations = 0;
    double seconds = 0.0;
};

std::map<int, Figures> g_figures;

void BM_MapAtRest(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
    rt::setLogEcho(false);
    testing_support::TempDir dir("orchard-map-bench");
    rt::HeadlessRunner run({.engine = {.prefsFile = dir.file("prefs.json")}});
    run.world().registerScene("HomeScene", [](rt::World& w) { w.create("Title"); });
    scenes::registerMapsScene(run.world());
    run.engine().prefs().setInt(LevelRecords::NUMBER_OF_LEVEL, levels);
    LevelRecords::defaultMap();
    run.open(scenes::kMapsScene);
    run.step(120); // every first frame, sequence and scratch list has settled
    bench::startCountingAllocations();
    long frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        run.step();
        ++frames;
    }
    Figures& f = g_figures[levels];
    f.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    f.allocations += bench::stopCountingAllocations();
    f.frames += frames;
}
BENCHMARK(BM_MapAtRest)->Arg(90)->Arg(999)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto perFrame = [](const Figures& f) {
        return f.frames ? f.seconds / static_cast<double>(f.frames) : 0.0;
    };
    const Figures& small = g_figures[90];
    const Figures& large = g_figures[999];
    std::printf("map at rest: %.1f us a frame at 90 levels, %.1f us at 999: %.2f times; "
                "%ld and %ld heap allocations over %ld and %ld frames\n",
                perFrame(small) * 1e6, perFrame(large) * 1e6,
                perFrame(small) > 0.0 ? perFrame(large) / perFrame(small) : 0.0, small.allocations,
                large.allocations, small.frames, large.frames);
    return 0;
}
