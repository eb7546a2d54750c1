// Chain play in the whole play scene, headless: the heap allocations per frame of a board at rest
// and of the frames in which fruits fall after a settle (both must be 0), and the busiest frame of
// a cascade — a chain of fourteen that begins on a wild fruit, whose kind clear reaches line and
// cross powers that reach further ones — timed with a steady clock against the 16.7 ms budget of
// 60 frames per second.
//
// Exits non-zero when a resting or falling frame allocated.
#include "ChainPlay.h"
#include "audio/Sound.h"
#include "play/Timer.h"
#include "scenes/AssetNames.h"
#include "session/Context.h"
#include "support/AllocationCounter.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using testing_support::Cell;
using testing_support::ChainPlay;

namespace {

constexpr double kBudgetSeconds = 1.0 / 60.0;
// Long enough for every first frame, sequence and scratch list to have settled.
constexpr int kWarmUpFrames = 120;
constexpr std::string_view kFireClip = assets::kSoundClips[10];

// Five fruits along the bottom row: five columns close up and refill, 35 fruits fall at once.
const std::array<std::string, 7> kFallBoard = {"1 2 3 4 5 1 2",  //
                                               "2 3 4 5 1 2 3",  //
                                               "3 4 5 1 2 3 4",  //
                                               "4 5 1 2 3 4 5",  //
                                               "5 1 2 3 4 5 1",  //
                                               "1 2 3 4 5 1 2",  //
                                               "0 0 0 0 0 3 4"}; // row 0
const std::vector<Cell> kFallChain = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};

// The chain runs along the two bottom rows from the wild fruit at (0, 0); every kind-3 fruit
// above carries a power, and the line powers of the other kinds stand in their rows and columns.
const std::array<std::string, 7> kCascadeBoard = {"1r 2  3x 1  2c 3c 1",  //
                                                  "2  3c 1  2x 1  3r 2",  //
                                                  "3r 1  2c 3x 1  2r 3x", //
                                                  "1  2x 3c 1r 3c 1  2",  //
                                                  "2c 3r 1  2  3x 1c 3r", //
                                                  "3  3  3  3  3  3  3",  //
                                                  "8w 3  3  3  3  3  3"}; // row 0
const std::vector<Cell> kCascadeChain = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0},
                                         {6, 1}, {5, 1}, {4, 1}, {3, 1}, {2, 1}, {1, 1}, {0, 1}};

ChainPlay& startPlay(std::unique_ptr<ChainPlay>& play) {
    play = std::make_unique<ChainPlay>(1);
    // The countdown never ends: the result panel is not what is measured here.
    game::play().setSecondsLeft(1.0e5f);
    play->run.step(kWarmUpFrames);
    return *play;
}

bool anyFalling(ChainPlay& play) {
    bool falling = false;
    play.forEachFruit([&](Fruit& f) { falling = falling || f.Move->enabled(); });
    return falling;
}

struct FrameFigures {
    long frames = 0;
    long allocations = 0;
    double seconds = 0.0;

    double allocationsPerFrame() const {
        return frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    }
    double secondsPerFrame() const { return frames ? seconds / static_cast<double>(frames) : 0.0; }
};

FrameFigures g_resting;
FrameFigures g_falling;
double g_busiest = 0.0;
long g_busiestAt = 0;
// The busiest frame of each cascade: their median is steadier than the one maximum.
std::vector<double> g_busiestPerCascade;
double g_cascadeSeconds = 0.0;
long g_cascadeFrames = 0;
long g_cascades = 0;
long g_fired = 0;

void BM_RestingBoard(benchmark::State& state) {
    std::unique_ptr<ChainPlay> holder;
    ChainPlay& play = startPlay(holder);
    bench::startCountingAllocations();
    long frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        play.run.step();
        ++frames;
    }
    g_resting.seconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long allocations = bench::stopCountingAllocations();
    g_resting.frames += frames;
    g_resting.allocations += allocations;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max(frames, 1L));
}
BENCHMARK(BM_RestingBoard)->Unit(benchmark::kMicrosecond);

// Only the frames after a settle in which some fruit falls are timed and counted; the chain that
// leads to them is not.
void BM_FallingFruits(benchmark::State& state) {
    std::unique_ptr<ChainPlay> holder;
    ChainPlay& play = startPlay(holder);
    long frames = 0;
    long allocations = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        if (!anyFalling(play)) {
            state.PauseTiming();
            if (!play.settle()) {
                state.SkipWithError("the board did not come to rest");
                break;
            }
            play.setBoard(kFallBoard);
            play.drag(kFallChain);
            while (!anyFalling(play)) {
                play.run.step();
            }
            state.ResumeTiming();
        }
        bench::startCountingAllocations();
        const auto start = std::chrono::steady_clock::now();
        play.run.step();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += bench::stopCountingAllocations();
        ++frames;
    }
    g_falling.frames += frames;
    g_falling.allocations += allocations;
    g_falling.seconds += seconds;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max(frames, 1L));
}
BENCHMARK(BM_FallingFruits)->Unit(benchmark::kMicrosecond);

// One iteration is one whole cascade, from the release frame until the board rests again; each
// of its frames is timed on its own.
void BM_CascadeBusiestFrame(benchmark::State& state) {
    std::unique_ptr<ChainPlay> holder;
    ChainPlay& play = startPlay(holder);
    // The firing sound counts the powers each cascade sets off.
    game::context().soundOn = true;
    double busiest = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        play.setBoard(kCascadeBoard);
        play.drag(kCascadeChain, false);
        play.run.release();
        play.run.clearAudio();
        state.ResumeTiming();
        int frames = 0;
        double cascadeBusiest = 0.0;
        do {
            const auto start = std::chrono::steady_clock::now();
            play.run.step();
            const double s =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (s > g_busiest) {
                g_busiest = s;
                g_busiestAt = frames;
            }
            cascadeBusiest = std::max(cascadeBusiest, s);
            g_cascadeSeconds += s;
            ++frames;
        } while (!play.atRest() && frames < 60 * 10);
        busiest = std::max(busiest, cascadeBusiest);
        g_busiestPerCascade.push_back(cascadeBusiest);
        g_cascadeFrames += frames;
        ++g_cascades;
        state.PauseTiming();
        for (const rt::AudioCommand& c : play.run.audio()) {
            g_fired += c.clip != nullptr && c.clip->name == kFireClip;
        }
        play.run.clearAudio();
        const std::string fault = play.boardFault(false);
        state.ResumeTiming();
        if (!play.atRest() || !fault.empty()) {
            state.SkipWithError(("the cascade did not end on a full board: " + fault).c_str());
            break;
        }
    }
    state.counters["busiest_frame_ms"] = busiest * 1e3;
    state.counters["budget_fraction"] = busiest / kBudgetSeconds;
}
BENCHMARK(BM_CascadeBusiestFrame)->Unit(benchmark::kMillisecond);

void printFrames(const char* what, const FrameFigures& f) {
    std::printf("%s: %.1f us per frame = %.4f of the 16.7 ms frame budget; "
                "%.3f heap allocations per frame over %ld frames\n",
                what, f.secondsPerFrame() * 1e6, f.secondsPerFrame() / kBudgetSeconds,
                f.allocationsPerFrame(), f.frames);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printFrames("board at rest", g_resting);
    printFrames("fruits falling after a settle", g_falling);
    if (g_cascades > 0) {
        const double mean = g_cascadeSeconds / static_cast<double>(g_cascadeFrames);
        auto middle = g_busiestPerCascade.begin() + g_busiestPerCascade.size() / 2;
        std::nth_element(g_busiestPerCascade.begin(), middle, g_busiestPerCascade.end());
        std::printf("cascade (%ld runs, %.1f frames and %.1f powers fired each): busiest frame "
                    "%.3f ms = %.4f of the 16.7 ms frame budget (frame %ld after the release); "
                    "median of each run's busiest %.3f ms = %.4f of the budget; mean frame "
                    "%.1f us\n",
                    g_cascades, static_cast<double>(g_cascadeFrames) / g_cascades,
                    static_cast<double>(g_fired) / g_cascades, g_busiest * 1e3,
                    g_busiest / kBudgetSeconds, g_busiestAt, *middle * 1e3,
                    *middle / kBudgetSeconds, mean * 1e6);
    }
    return g_resting.allocations == 0 && g_falling.allocations == 0 ? 0 : 1;
}
