// The game's own mix, as SDL's disk audio driver records it from the desktop backend, stays
// under full scale at its busiest: the recorded wild cascade of level 1 (a chain of nine, then a
// chain through the wild fruit it left, with their notes, blasts and fire over the music) and the
// win jingle.
//
// The disk driver plays in real time on its own thread, so the frames are paced by the recording:
// each frame runs once the recorded sound has caught up with the game's clock, and a slow or busy
// machine only makes the run longer. The quiet stretches between the moments run unpaced with the
// effects off, so the capture is a few seconds long.
#include "audio/Sound.h"
#include "play/PlayStart.h"
#include "play/Timer.h"
#include "runtime/AudioLimiter.h"
#include "runtime/Engine.h"
#include "runtime/Log.h"
#include "runtime/Replay.h"
#include "scenes/PlayScene.h"
#include "sdl/SdlApp.h"
#include "session/Context.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

struct Stretch {
    long endFrame; // runs the replay's frames up to here
    bool paced;    // in step with the recording, effects on; else as fast as it goes, effects off
};

// Frames of tests/fixtures/wild-cascade.replay: the chain of nine is drawn from 140 to 184, the
// chain through the wild fruit from 391 to 419; the countdown is run out at 480.
constexpr Stretch kStretches[] = {{130, false}, {230, true}, {380, false}, {480, true}};
constexpr long kWinFrames = 160; // the jingle is 2.3 s long
constexpr int kRate = 44100;

// What a 16-bit device would turn into its largest value.
constexpr double kFullScale = 32767.0 / 32768.0;

struct Recording {
    std::vector<double> samples; // full scale = 1
    long atFullScale = 0;
    double peak = 0.0;
};

Recording readRecording(const std::filesystem::path& file, Uint16 format) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    Recording r;
    if (format == AUDIO_F32SYS) {
        std::vector<float> f(bytes.size() / sizeof(float));
        std::memcpy(f.data(), bytes.data(), f.size() * sizeof(float));
        r.samples.assign(f.begin(), f.end());
    } else {
        std::vector<std::int16_t> s(bytes.size() / sizeof(std::int16_t));
        std::memcpy(s.data(), bytes.data(), s.size() * sizeof(std::int16_t));
        for (std::int16_t v : s) {
            r.samples.push_back(v / 32768.0);
        }
    }
    for (double s : r.samples) {
        r.peak = std::max(r.peak, std::fabs(s));
        r.atFullScale += std::fabs(s) >= kFullScale ? 1 : 0;
    }
    return r;
}

// How often the limiter had to act: the 100 ms windows with sound in them, and those whose peak
// stands at the limiter's ceiling (within 0.25 dB), where it held the mix down.
struct LimiterShare {
    long windows = 0;
    long limited = 0;
};

LimiterShare limiterShare(const Recording& r, int channels) {
    const std::size_t window = static_cast<std::size_t>(kRate / 10 * channels);
    const double atCeiling = rt::AudioLimiter::kDefaultCeiling * std::pow(10.0, -0.25 / 20.0);
    LimiterShare share;
    for (std::size_t start = 0; start + window <= r.samples.size(); start += window) {
        double peak = 0.0;
        for (std::size_t i = start; i < start + window; ++i) {
            peak = std::max(peak, std::fabs(r.samples[i]));
        }
        if (peak > 0.01) { // above -40 dBFS
            ++share.windows;
            share.limited += peak >= atCeiling ? 1 : 0;
        }
    }
    return share;
}

// Seconds of sound the disk driver has written so far.
double recordedSeconds(const std::filesystem::path& file, int bytesPerFrame) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    return ec ? 0.0 : static_cast<double>(size) / bytesPerFrame / kRate;
}

} // namespace

TEST(MixCapture, TheBusiestCascadeAndTheWinStayUnderFullScale) {
    rt::setLogEcho(false);
    const auto dir =
        std::filesystem::temp_directory_path() / ("orchard-mix-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto raw = dir / "mix.raw";
    // A test process of its own: the driver chosen here is this run's only.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);

    const std::optional<rt::Replay> replay =
        rt::readReplay(ORCHARD_SOURCE_DIR "/tests/fixtures/wild-cascade.replay");
    ASSERT_TRUE(replay.has_value());
    rt::Engine engine({.prefsFile = dir / "prefs.json", .seed = replay->header.seed});
    Uint16 format = 0;
    int channels = 0;
    {
        rt::sdl::SdlApp app(engine,
                            {.assetDir = ORCHARD_ASSET_DIR, .software = true, .paceFrames = false});
        ASSERT_TRUE(app.ok());
        ASSERT_TRUE(app.audio().open()) << "the disk audio driver did not open";
        int rate = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        ASSERT_EQ(rate, kRate);
        const int bytesPerFrame = channels * (SDL_AUDIO_BITSIZE(format) / 8);
        app.play(*replay);
        engine.prefs().setInt(Timer::FT, replay->header.firstTimeFlag);
        scenes::registerPlayScene(engine.world());
        scenes::registerLevelStartScene(engine.world(), replay->header.level);
        engine.world().openSceneNow(scenes::kLevelStartScene);

        long frame = 0;
        const auto run = [&](long endFrame, bool paced) {
            const double gameStart = engine.time().time();
            const double soundStart = recordedSeconds(raw, bytesPerFrame);
            for (; frame < endFrame; ++frame) {
                game::context().soundOn = paced;
                ASSERT_TRUE(app.step()) << "the replay ended at frame " << frame;
                const double due = soundStart + engine.time().time() - gameStart;
                double last = -1.0;
                int stalled = 0;
                while (paced && recordedSeconds(raw, bytesPerFrame) < due) {
                    // Only a driver that stopped writing altogether ends the wait.
                    const double now = recordedSeconds(raw, bytesPerFrame);
                    stalled = now == last ? stalled + 1 : 0;
                    last = now;
                    ASSERT_LT(stalled, 30000) << "the disk driver stopped recording";
                    SDL_Delay(1);
                }
            }
        };
        for (const Stretch& s : kStretches) {
            run(s.endFrame, s.paced);
        }
        ASSERT_EQ(game::play().state(), PlaySession::kPlaying);
        // The countdown runs out with the target met: the win jingle over the music.
        game::play().setTarget(game::play().score());
        game::play().setSecondsLeft(0.01f);
        run(frame + kWinFrames, true);
        EXPECT_EQ(game::play().state(), PlaySession::kWon);
    } // closing the device ends the recording

    const Recording r = readRecording(raw, format);
    ASSERT_GE(r.samples.size(), static_cast<std::size_t>(5 * kRate * channels))
        << "the capture should hold the three moments";
    EXPECT_EQ(r.atFullScale, 0) << "the mix reaches full scale; its peak is " << r.peak;
    // Each moment on its own comes close: the capture did hold them.
    EXPECT_GT(r.peak, 0.7);
    // The busiest moments of a play: the limiter is there for the rare pile-up, not for every
    // cascade.
    const LimiterShare share = limiterShare(r, channels);
    std::printf("[ mix      ] peak %.1f dBFS; %ld of %ld windows of 100 ms at the limiter\n",
                20.0 * std::log10(r.peak), share.limited, share.windows);
    EXPECT_LE(share.limited * 50, share.windows) << "the limiter acts in over 2% of the windows";
    std::filesystem::remove_all(dir);
}
