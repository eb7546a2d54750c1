#include "runtime/AudioLimiter.h"

#include <cmath>

namespace rt {

namespace {
// Long enough to ride over a low note's cycles without the gain following each of them.
constexpr float kHoldSeconds = 0.010f;
// Short enough that the music is back at full strength soon after a burst.
constexpr float kReleaseSeconds = 0.120f;
// Closer than this to unity (0.009 dB) is unity: the glide back ends, and quiet stretches pass bit
// for bit. Float steps near 1 are too coarse for the glide's last thousandth.
constexpr float kUnitySnap = 1.0e-3f;
} // namespace

AudioLimiter::AudioLimiter(int sampleRate, float ceiling)
    : ceiling_(ceiling),
      holdFrames_(static_cast<int>(kHoldSeconds * static_cast<float>(sampleRate))),
      release_(std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(sampleRate)))) {}

void AudioLimiter::process(float* samples, int frames, int channels) {
    for (int f = 0; f < frames; ++f) {
        float* frame = samples + static_cast<long>(f) * channels;
        float peak = 0.0f;
        for (int c = 0; c < channels; ++c) {
            peak = std::fmax(peak, std::fabs(frame[c]));
        }
        // The most this frame may be played at; the gain never rises above it, so every
        // frame stays at or under the ceiling.
        const float allowed = peak > ceiling_ ? ceiling_ / peak : 1.0f;
        if (allowed < gain_) {
            gain_ = allowed;
            holdLeft_ = holdFrames_;
        } else if (holdLeft_ > 0) {
            --holdLeft_;
        } else {
            gain_ = allowed - (allowed - gain_) * release_;
            if (allowed == 1.0f && gain_ > 1.0f - kUnitySnap) {
                gain_ = 1.0f;
            }
        }
        if (gain_ < 1.0f) {
            for (int c = 0; c < channels; ++c) {
                frame[c] *= gain_;
            }
        }
    }
}

} // namespace rt
