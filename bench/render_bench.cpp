// CPU time per frame of 300 moving, rotating sprites drawn by SDL's software renderer at the
// design size, against the 16.7 ms budget of 60 frames per second; also the heap allocations
// per frame of the whole frame, engine and renderer together (must be 0).
#include "TempDir.h"
#include "headless/HeadlessRunner.h"
#include "runtime/AssetFiles.h"
#include "runtime/Engine.h"
#include "sdl/FrameCapture.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace {

constexpr int kSprites = 300;
constexpr double kBudgetSeconds = 1.0 / 60.0;

// Process CPU time sums the work of all threads and leaves out time spent asleep, so waiting does
// not count towards a frame's cost as it would with a wall clock.
double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The pose is computed afresh from engine time rather than added up, so no rounding error builds
// up over a long run.
class Spinner : public rt::Component {
public:
    float phase = 0.0f;

protected:
    void onFrame() override {
        const float t = static_cast<float>(rt::engine().time().time()) + phase;
        // The phase enters x twice, through t and on its own, but y only once, so sprites differ
        // in path as well as in timing. Positions stay within 2.5 across and 4.5 up or down.
        transform().setLocalPosition(
            {2.5f * std::sin(0.7f * t + phase), 4.5f * std::cos(0.5f * t), 0.0f});
        transform().setLocalEulerAngles({0.0f, 0.0f, 90.0f * t});
    }
};

void buildScene(rt::World& w) {
    const char* pictures[] = {"apple", "grape", "star", "button"};
    for (int i = 0; i < kSprites; ++i) {
        auto& o = w.create("sprite");
        // The index cycles through the four pictures, giving 75 sprites each and a different
        // picture for each successive sprite.
        o.add<rt::SpriteRenderer>(rt::engine().sprites().get(pictures[i % 4]));
        o.add<Spinner>().phase = 0.37f * static_cast<float>(i);
    }
}

long g_frames = 0;
long g_allocations = 0;
double g_cpu = 0.0;

void BM_SoftwareFrame(benchmark::State& state) {
    rt::setLogEcho(false);
    const testing_support::TempDir dir("orchard-render-bench");
    rt::HeadlessRunner run({.engine = {.prefsFile = dir.file("prefs.json")}});
    rt::loadAssetFiles(run.engine(), ORCHARD_ASSET_DIR);
    // Declared after the runner whose engine it is given, so it is destroyed before it.
    rt::sdl::FrameCapture capture(run.engine(), ORCHARD_ASSET_DIR);
    run.world().registerScene("Sprites", buildScene);
    run.open("Sprites");
    // The warm-up renders as well as steps, so what either does only in its first frames falls
    // outside the measurement.
    for (int i = 0; i < 30; ++i) {
        run.step();
        capture.render();
    }
    long frames = 0;
    const double cpuStart = cpuSeconds();
    bench::startCountingAllocations();
    for (auto _ : state) {
        run.step();
        // Rendering follows the step, so each picture is drawn after that frame's movement.
        capture.render();
        ++frames;
    }
    g_allocations += bench::stopCountingAllocations();
    g_cpu += cpuSeconds() - cpuStart;
    g_frames += frames;
}
BENCHMARK(BM_SoftwareFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double perFrame = g_frames ? g_cpu / static_cast<double>(g_frames) : 0.0;
    std::printf("software frame of %d moving, rotating sprites: %.2f ms CPU = %.3f of the 16.7 ms "
                "budget (goal <= 0.10); %.3f heap allocations per frame\n",
                kSprites, perFrame * 1e3, perFrame / kBudgetSeconds,
                g_frames ? static_cast<double>(g_allocations) / static_cast<double>(g_frames)
                         : 0.0);
    // Only allocations decide the exit status; the CPU goal is printed but not enforced. A frame
    // of 1.5 ms would show as 0.090 of the budget.
    return g_allocations == 0 ? 0 : 1;
}
