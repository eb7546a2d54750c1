// Measurements of one built sound: length, peak, loudness and, for a pitched note, its pitch.
//
// Loudness is measured three ways:
//   rms          plain RMS over the whole file, dB re full scale
//   lufs         integrated loudness after ITU BS.1770: K-weighted, 400 ms blocks, -70 absolute
//                and -10 relative gates; a clip shorter than a block is one block
//   active       K-weighted power over the 10 ms blocks louder than -40, in the same units. This
//                is the one the checks compare: it ignores the silence and faint tail that make
//                a 50 ms click read 10 dB quieter than a long jingle of the same strength
// Mono clips count as played on both speakers, so they compare with stereo ones.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace soundreport {

struct SoundError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Sound {
    int rate = 44100;
    int channels = 1;
    std::vector<float> samples; // interleaved, full scale = 1

    size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

// 16-bit PCM WAV, or Ogg Vorbis by the .ogg extension. Throws SoundError naming the file.
Sound loadSound(const std::string& path);

struct Measures {
    double seconds = 0.0;
    double peakDb = -200.0;
    double rmsDb = -200.0;
    double lufs = -200.0;
    double activeDb = -200.0;
};

constexpr double kActiveGate = -40.0;

Measures measure(const Sound& sound);

// The fundamental (Hz) of the clip's loudest moment, by the YIN difference function over
// 80..2500 Hz; 0 when no period stands out.
double estimatePitch(const Sound& sound);

} // namespace soundreport
