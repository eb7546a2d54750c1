// Turns a recipe into 16-bit samples: the same recipe always gives the same samples.
//
// Effects are normalised by peak (or RMS under a peak ceiling), trimmed where they fall silent
// and faded at both ends. Music renders two loop lengths and keeps the second, so that reverb
// and releases from the end carry into the start; its first samples then cross-fade from what
// follows the end, which makes the end-to-start seam continuous.
#pragma once

#include "Recipe.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace synth {

constexpr int kSampleRate = 44100;

inline long toFrames(double seconds) {
    return std::lround(seconds * kSampleRate);
}

struct RenderError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Audio {
    int channels = 1;
    std::vector<int16_t> samples; // interleaved

    size_t frames() const { return samples.size() / static_cast<size_t>(channels); }
    double seconds() const { return static_cast<double>(frames()) / kSampleRate; }
};

// Needs stk::Stk::setRawwavePath first (the instruments load their wavetables).
Audio render(const Recipe& recipe);

} // namespace synth
