// A busy steady-state frame: 200 active objects, each with a sprite renderer, a collider, a
// looping animation and a running timed sequence, a held pointer hit-testing every frame and a
// HUD text. Prints the cost of a frame against the 16.7 ms budget of 60 frames per second and
// the heap allocations per frame (counted by a replaced global allocator), which must be 0.
#include "TempDir.h"
#include "headless/HeadlessRunner.h"
#include "runtime/Collider.h"
#include "runtime/Component.h"
#include "runtime/Engine.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr double kBudgetSeconds = 1.0 / 60.0;
constexpr int kObjects = 200;

// Supplies two of the loads on each object: a rotation written every frame and a sequence that
// suspends and resumes but never finishes, so both last for the whole measurement.
class Wobble : public rt::Component {
protected:
    void onFirstFrame() override { startSequence(drift()); }
    void onFrame() override {
        // Scaling by deltaTime keeps the turn at 90 degrees per second whatever the frame length;
        // a frame of 0.1 s adds 9 degrees.
        rt::Vec3 e = transform().localEulerAngles();
        e.z += 90.0f * rt::engine().time().deltaTime();
        transform().setLocalEulerAngles(e);
    }

private:
    rt::Sequence drift() {
        // The loop has no exit, and the co_await is its only suspension point: without it, the
        // frame that runs the sequence would never end.
        for (;;) {
            rt::Vec3 p = transform().localPosition();
            p.y = -p.y;
            transform().setLocalPosition(p);
            co_await rt::wait(0.1);
        }
    }
};

class Pointer : public rt::Component {
public:
    int hits = 0;

protected:
    void onFrame() override {
        const rt::Vec3 w =
            rt::engine().camera().screenToWorld(rt::engine().input().pointerPosition3());
        // The comparison adds 0 or 1, so a frame counts at most one hit however many colliders
        // overlap at the point.
        hits += rt::engine().physics().overlapPoint(w.xy()) != nullptr;
    }
};

void buildScene(rt::World& w) {
    auto& engine = rt::engine();
    const rt::Sprite* fruit = engine.sprites().get("fruit");
    for (int i = 0; i < kObjects; ++i) {
        auto& o = w.create("fruit");
        // Fills rows of 14: object 199 gets column 3 and row 14, so it starts at (-1.1, 2.2). The
        // 0.3 spacing is half the collider's width, so neighbouring colliders overlap.
        o.transform().setLocalPosition({-2.0f + 0.3f * (i % 14), -2.0f + 0.3f * (i / 14), 0.0f});
        o.add<rt::SpriteRenderer>(fruit);
        o.add<rt::BoxCollider2D>(rt::Vec2{0.6f, 0.6f});
        o.add<Wobble>();
        auto& anim = o.add<rt::Animation>();
        rt::AnimClip pulse{.name = "pulse", .length = 0.5f, .loop = true};
        // The first and last keys are both 1.0, so the scale does not jump when the clip loops.
        pulse.track("", rt::AnimProperty::ScaleX, {{0.0f, 1.0f}, {0.25f, 1.1f}, {0.5f, 1.0f}});
        anim.addClip(std::move(pulse));
    }
    w.create("controller").add<Pointer>();
    auto& canvas = w.create("Canvas");
    canvas.add<rt::Canvas>();
    auto& label = w.create("Score", &canvas);
    label.add<rt::WidgetRect>();
    label.add<rt::Text>().setText("1500");
}

// Totals are added to, not overwritten, because the benchmark library may call the function
// several times while it settles on an iteration count.
long g_frames = 0;
long g_countedAllocations = 0;
double g_seconds = 0.0;

void BM_SteadyFrame(benchmark::State& state) {
    rt::setLogEcho(false);
    const testing_support::TempDir dir("orchard-bench");
    rt::HeadlessRunner run({.engine = {.prefsFile = dir.file("prefs.json")}});
    run.world().registerScene("Bench", buildScene);
    run.open("Bench");
    // No release follows, so the pointer stays down at the world origin, inside the grid's area.
    run.pressWorld({0.0f, 0.0f});
    run.step(120); // every first frame, sequence and scratch list has settled
    // Counting starts after the scene is built and warmed up, so only allocations made from here
    // on are charged to the frames.
    bench::startCountingAllocations();
    long frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        run.step();
        ++frames;
    }
    g_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Counting must stop before the counters entry below is written, since inserting into that map
    // allocates.
    const long allocations = bench::stopCountingAllocations();
    g_frames += frames;
    g_countedAllocations += allocations;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_SteadyFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The zero checks cover a run in which no benchmark was executed, for example when a filter
    // matches none.
    const double perFrame =
        g_frames ? static_cast<double>(g_countedAllocations) / static_cast<double>(g_frames) : 0.0;
    const double frameSeconds = g_frames ? g_seconds / static_cast<double>(g_frames) : 0.0;
    std::printf("steady frame of %d objects: %.1f us = %.4f of the 16.7 ms frame budget; "
                "%.3f heap allocations per frame over %ld frames\n",
                kObjects, frameSeconds * 1e6, frameSeconds / kBudgetSeconds, perFrame, g_frames);
    // The exit status uses the whole total: one allocation in 10000 frames prints as 0.000 but
    // still fails the run.
    return g_countedAllocations == 0 ? 0 : 1;
}
