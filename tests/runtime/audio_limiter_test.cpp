// The mix limiter: however loud the sum, no sample passes the ceiling; a mix under it passes bit
// for bit; the gain comes back after a burst, is shared by both channels and carries from one
// buffer to the next.
#include "runtime/AudioLimiter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kStereo = 2;

// Interleaved stereo, the same signal on both channels.
std::vector<float> stereo(int frames, const std::function<float(int)>& signal) {
    std::vector<float> out(static_cast<std::size_t>(frames) * kStereo);
    for (int f = 0; f < frames; ++f) {
        out[2 * f] = out[2 * f + 1] = signal(f);
    }
    return out;
}

float sine(int frame, double hz, double amplitude, double phase = 0.0) {
    return static_cast<float>(amplitude *
                              std::sin(2.0 * std::numbers::pi * hz * frame / kRate + phase));
}

float peakOf(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) {
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

// What the game's busiest moments are made of, many times over.
float thirtyTwoVoices(int frame) {
    float sum = 0.0f;
    for (int v = 0; v < 32; ++v) {
        const int start = v * 331; // the voices come in one after another
        if (frame >= start) {
            sum += sine(frame, 110.0 * (1 + v % 9), 0.84, v * 0.7);
        }
    }
    return sum;
}

} // namespace

TEST(AudioLimiter, NoSampleEverPassesTheCeilingHoweverLoudTheSum) {
    struct Case {
        const char* name;
        std::function<float(int)> signal;
    };
    const Case cases[] = {
        {"thirty-two overlapping voices", thirtyTwoVoices},
        {"a single sample thirty times full scale", [](int f) { return f == 5000 ? 30.0f : 0.1f; }},
        {"a loud burst that starts mid-buffer",
         [](int f) { return sine(f, 440.0, f < 700 ? 0.3 : 6.0); }},
        {"a constant far over full scale", [](int) { return -4.0f; }},
    };
    for (const Case& c : cases) {
        rt::AudioLimiter limiter(kRate);
        std::vector<float> mix = stereo(kRate / 2, c.signal);
        for (std::size_t at = 0; at < mix.size(); at += 1024 * kStereo) {
            const auto frames =
                static_cast<int>(std::min<std::size_t>(1024, (mix.size() - at) / 2));
            limiter.process(mix.data() + at, frames, kStereo);
        }
        // At the ceiling at most, give or take the rounding of a gain.
        EXPECT_LE(peakOf(mix), limiter.ceiling() * 1.000001f) << c.name;
        EXPECT_LT(limiter.ceiling(), 32767.0f / 32768.0f);
    }
}

TEST(AudioLimiter, AMixUnderTheCeilingPassesBitForBit) {
    // A clip at its own -1.5 dBFS ceiling with the music under it, short of the limiter's -1.
    const std::vector<float> original =
        stereo(kRate, [](int f) { return sine(f, 523.25, 0.6) + sine(f, 130.8, 0.28, 1.0); });
    ASSERT_LT(peakOf(original), rt::AudioLimiter::kDefaultCeiling);
    std::vector<float> mix = original;
    rt::AudioLimiter limiter(kRate);
    limiter.process(mix.data(), kRate, kStereo);
    EXPECT_EQ(mix, original);
    EXPECT_EQ(limiter.gain(), 1.0f);
}

TEST(AudioLimiter, TheGainComesBackAfterABurstAndIsSharedByBothChannels) {
    rt::AudioLimiter limiter(kRate);
    // A tenth of a second at twice full scale on the left, a quiet tone on the right.
    std::vector<float> burst(kRate / 10 * kStereo);
    for (int f = 0; f < kRate / 10; ++f) {
        burst[2 * f] = sine(f, 220.0, 2.0);
        burst[2 * f + 1] = sine(f, 660.0, 0.2);
    }
    const std::vector<float> before = burst;
    limiter.process(burst.data(), kRate / 10, kStereo);
    const float turnedDown = limiter.gain();
    EXPECT_NEAR(turnedDown, limiter.ceiling() / 2.0f, 0.01f);
    const int last = kRate / 10 - 1;
    EXPECT_FLOAT_EQ(burst[2 * last + 1] / before[2 * last + 1], burst[2 * last] / before[2 * last])
        << "the quiet channel is turned down with the loud one, so the image stays put";

    // The music carries on quietly: within a second and a half it is back at full strength,
    // untouched.
    const int frames = kRate * 3 / 2;
    std::vector<float> after = stereo(frames, [](int f) { return sine(f, 330.0, 0.3); });
    const std::vector<float> quiet = after;
    limiter.process(after.data(), frames, kStereo);
    EXPECT_EQ(limiter.gain(), 1.0f);
    const std::size_t tail = after.size() - 1000;
    EXPECT_TRUE(std::equal(after.begin() + tail, after.end(), quiet.begin() + tail));
    EXPECT_LT(std::fabs(after[2 * 100]), std::fabs(quiet[2 * 100]) * 0.5f)
        << "but not in a single step";
}

TEST(AudioLimiter, TheGainCarriesFromOneBufferToTheNext) {
    const std::vector<float> loud = stereo(kRate / 4, thirtyTwoVoices);
    std::vector<float> whole = loud;
    rt::AudioLimiter once(kRate);
    once.process(whole.data(), kRate / 4, kStereo);

    std::vector<float> pieces = loud;
    rt::AudioLimiter buffered(kRate);
    const int sizes[] = {1, 1024, 7, 512, 4096};
    int at = 0;
    for (int i = 0; at < kRate / 4; ++i) {
        const int frames = std::min(sizes[i % 5], kRate / 4 - at);
        buffered.process(pieces.data() + static_cast<std::size_t>(at) * kStereo, frames, kStereo);
        at += frames;
    }
    EXPECT_EQ(pieces, whole);
}
