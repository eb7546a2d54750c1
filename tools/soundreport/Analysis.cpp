/*
 * Reads a WAV or Ogg Vorbis clip into interleaved floats and works out its level, loudness and
 * pitch. Peak and RMS come straight from the samples. Both loudness figures share one K-weighted
 * power value per frame and differ in how they cut it into blocks and gate them. The pitch is
 * found by comparing a short stretch of the clip with itself at growing lags. Unreadable or empty
 * clips end in a SoundError from the loading side, so the measuring code can count on at least one
 * frame.
 */
#include "Analysis.h"

#define STB_VORBIS_HEADER_ONLY
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <stb_vorbis.h>

namespace soundreport {

namespace {

// Little-endian, as WAV stores its numbers. The step through unsigned char keeps bytes above 127
// from being sign-extended over the higher ones. The caller must have checked that four bytes are
// there.
uint32_t read32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

uint16_t read16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                                 static_cast<unsigned char>(b[at + 1]) << 8);
}

Sound loadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw SoundError(path + ": cannot be read");
    }
    std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        throw SoundError(path + ": not a WAV file");
    }
    Sound sound;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        std::string id = b.substr(at, 4);
        size_t size = read32(b, at + 4);
        size_t body = at + 8;
        // With this check done, reads inside the chunk need no bounds test of their own.
        if (body + size > b.size()) {
            throw SoundError(path + ": the \"" + id + "\" chunk runs past the end");
        }
        if (id == "fmt ") {
            // The size is tested first because the bit depth lies at offset 14 and needs a 16-byte
            // chunk. Format tag 1 is plain PCM, so an extensible header is refused even when it
            // holds 16-bit samples.
            if (size < 16 || read16(b, body) != 1 || read16(b, body + 14) != 16) {
                throw SoundError(path + ": only 16-bit PCM is read");
            }
            sound.channels = read16(b, body + 2);
            sound.rate = static_cast<int>(read32(b, body + 4));
            if (sound.channels < 1 || sound.rate < 1) {
                throw SoundError(path + ": no channels or no sample rate");
            }
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                throw SoundError(path + ": data before the format");
            }
            // An odd last byte is dropped.
            size_t count = size / 2;
            sound.samples.resize(count);
            for (size_t i = 0; i < count; ++i) {
                // Dividing by 32768 maps -32768 to exactly -1, while the highest value, 32767,
                // stays just below 1.
                sound.samples[i] = static_cast<int16_t>(read16(b, body + 2 * i)) / 32768.0f;
            }
            return sound;
        }
        // Chunks are padded to an even length that their size leaves out: a 5-byte chunk takes 6
        // bytes. Without the extra byte the next id would be read one off.
        at = body + size + (size & 1);
    }
    throw SoundError(path + ": no audio data");
}

Sound loadOgg(const std::string& path) {
    int error = 0;
    // The deleter closes the decoder on each way out, including an exception while the samples
    // grow.
    std::unique_ptr<stb_vorbis, void (*)(stb_vorbis*)> v(
        stb_vorbis_open_filename(path.c_str(), &error, nullptr), stb_vorbis_close);
    if (!v) {
        throw SoundError(path + ": not a readable Ogg Vorbis file (error " + std::to_string(error) +
                         ")");
    }
    stb_vorbis_info info = stb_vorbis_get_info(v.get());
    Sound sound;
    sound.channels = info.channels;
    sound.rate = static_cast<int>(info.sample_rate);
    sound.samples.reserve(static_cast<size_t>(stb_vorbis_stream_length_in_samples(v.get())) *
                          sound.channels);
    // Floats, not shorts: an encoder overshoot past full scale must show, not be clamped.
    std::vector<float> chunk(4096 * sound.channels);
    while (true) {
        // The call takes the buffer's length in floats but returns frames per channel, hence the
        // multiplication when appending. Zero marks the end of the stream.
        int frames = stb_vorbis_get_samples_float_interleaved(v.get(), sound.channels, chunk.data(),
                                                              static_cast<int>(chunk.size()));
        if (frames <= 0) {
            break;
        }
        sound.samples.insert(sound.samples.end(), chunk.begin(),
                             chunk.begin() + frames * sound.channels);
    }
    return sound;
}

double toDb(double amplitude) {
    // The floor keeps silence at a finite -200 instead of minus infinity, and joins the curve
    // without a step, since 1e-10 is itself -200 dB. An amplitude of 0.5 gives -6.02.
    return amplitude > 1e-10 ? 20.0 * std::log10(amplitude) : -200.0;
}

double powerToLoudness(double power) {
    // Takes mean power, not amplitude, so the factor is 10. The -0.691 is the BS.1770 offset; a
    // power of 0.1 gives -10.691.
    return power > 1e-20 ? -0.691 + 10.0 * std::log10(power) : -200.0;
}

// One biquad, direct form I.
struct Biquad {
    // Already divided by a0, which is why a0 has no field. The order matters, as the filters are
    // filled in by position.
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double tick(double x) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The older value has to move first, or x2 would receive the new sample; the same goes for
        // y2.
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The BS.1770 pre-filter (high shelf) and RLB high-pass, derived for any sample rate.
std::pair<Biquad, Biquad> kWeighting(double rate) {
    double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
    double k = std::tan(M_PI * f0 / rate);
    double vh = std::pow(10.0, gain / 20.0);
    double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / q + k * k;
    Biquad shelf{(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0,
                 (vh - vb * k / q + k * k) / a0, 2.0 * (k * k - 1.0) / a0,
                 (1.0 - k / q + k * k) / a0};
    f0 = 38.13547087602444;
    q = 0.5003270373238773;
    k = std::tan(M_PI * f0 / rate);
    a0 = 1.0 + k / q + k * k;
    // The numerator stays 1, -2, 1, not divided by a0, as in the standard's own coefficient table.
    // Dividing would lower the readings slightly.
    Biquad highpass{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    return {shelf, highpass};
}

// A second-order low-pass whose Q of 1/√2 gives the flattest pass band. Its gain at 0 Hz is 1.
Biquad butterworthLowpass(double hz, double rate) {
    double k = std::tan(M_PI * hz / rate);
    double q = M_SQRT1_2;
    double a0 = 1.0 + k / q + k * k;
    return {k * k / a0, 2.0 * k * k / a0, k * k / a0, 2.0 * (k * k - 1.0) / a0,
            (1.0 - k / q + k * k) / a0};
}

// K-weighted power of each frame, summed over the channels.
std::vector<double> weightedPower(const Sound& sound) {
    size_t frames = sound.frames();
    std::vector<double> power(frames, 0.0);
    // A mono clip plays on both speakers.
    double channelWeight = sound.channels == 1 ? 2.0 : 1.0;
    for (int c = 0; c < sound.channels; ++c) {
        // New filters for each channel, so that the end of one does not ring into the start of the
        // next.
        auto [shelf, highpass] = kWeighting(sound.rate);
        for (size_t i = 0; i < frames; ++i) {
            double y = highpass.tick(shelf.tick(sound.samples[i * sound.channels + c]));
            power[i] += channelWeight * y * y;
        }
    }
    return power;
}

// The caller keeps from + count within v. A count of zero yields 0 rather than a division by zero.
double meanOf(const std::vector<double>& v, size_t from, size_t count) {
    double sum = 0.0;
    for (size_t i = from; i < from + count; ++i) {
        sum += v[i];
    }
    return count ? sum / static_cast<double>(count) : 0.0;
}

// Compares in loudness units but averages the powers themselves, since a mean of decibels would
// understate loud blocks. When no block passes, the result is 0, which reads as -200.
double gatedMean(const std::vector<double>& blocks, double gate) {
    double sum = 0.0;
    size_t n = 0;
    for (double z : blocks) {
        if (powerToLoudness(z) > gate) {
            sum += z;
            ++n;
        }
    }
    return n ? sum / static_cast<double>(n) : 0.0;
}

double integratedLoudness(const std::vector<double>& power, int rate) {
    // Blocks of 400 ms that overlap by three quarters: at 48000 Hz, 19200 frames every 4800. A
    // clip no longer than one block is measured whole, and in a longer one the remainder after the
    // last full block is left out.
    size_t block = static_cast<size_t>(std::lround(0.4 * rate));
    size_t hop = block / 4;
    std::vector<double> blocks;
    if (power.size() <= block) {
        blocks.push_back(meanOf(power, 0, power.size()));
    } else {
        for (size_t at = 0; at + block <= power.size(); at += hop) {
            blocks.push_back(meanOf(power, at, block));
        }
    }
    // The first pass finds the level the second gate hangs from: if the blocks above -70 average
    // -20, only those above -30 count in the result.
    double absolute = gatedMean(blocks, -70.0);
    return powerToLoudness(gatedMean(blocks, powerToLoudness(absolute) - 10.0));
}

// Uses 10 ms blocks without overlap, so pauses and a faded tail below the gate do not pull a short
// sound's figure down. The last block may be shorter but weighs the same as the others.
double activeLoudness(const std::vector<double>& power, int rate) {
    size_t block = std::max<size_t>(1, static_cast<size_t>(rate / 100));
    std::vector<double> blocks;
    for (size_t at = 0; at < power.size(); at += block) {
        blocks.push_back(meanOf(power, at, std::min(block, power.size() - at)));
    }
    return powerToLoudness(gatedMean(blocks, kActiveGate));
}

} // namespace

Sound loadSound(const std::string& path) {
    // Only the exact ending ".ogg" selects the Vorbis decoder; other names go to the WAV reader,
    // which checks the header itself.
    bool ogg = path.size() >= 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
    Sound sound = ogg ? loadOgg(path) : loadWav(path);
    if (sound.frames() == 0) {
        throw SoundError(path + ": holds no samples");
    }
    return sound;
}

Measures measure(const Sound& sound) {
    Measures m;
    m.seconds = static_cast<double>(sound.frames()) / sound.rate;
    double peak = 0.0;
    double sum = 0.0;
    for (float s : sound.samples) {
        // The highest stored sample over all channels, with no interpolation between samples. A
        // full-scale sine gives a peak of 0 dB and an RMS of -3.01 dB.
        peak = std::max(peak, static_cast<double>(std::abs(s)));
        sum += static_cast<double>(s) * s;
    }
    m.peakDb = toDb(peak);
    m.rmsDb = toDb(std::sqrt(sum / static_cast<double>(std::max<size_t>(1, sound.samples.size()))));
    std::vector<double> power = weightedPower(sound);
    m.lufs = integratedLoudness(power, sound.rate);
    m.activeDb = activeLoudness(power, sound.rate);
    return m;
}

// Returns the pitch in Hz, or 0 when the clip is too short or no lag repeats clearly enough.
// Channels are added without averaging, because the normalised difference does not depend on
// level.
double estimatePitch(const Sound& sound) {
    const size_t frames = sound.frames();
    std::vector<double> x(frames, 0.0);
    for (size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < sound.channels; ++c) {
            x[i] += sound.samples[i * sound.channels + c];
        }
    }
    // Bars carry inharmonic upper partials (a marimba's near 10.65 f0) that blur the period;
    // the fundamentals of interest lie well under 3 kHz.
    Biquad low = butterworthLowpass(3000.0, sound.rate);
    for (double& v : x) {
        v = low.tick(v);
    }
    const size_t block = std::max<size_t>(1, static_cast<size_t>(sound.rate / 100));
    // At 48000 Hz the window is 1200 samples and the lags run from 19 to 600, which covers about
    // 2500 Hz down to 80 Hz. The clip then needs at least 1802 frames.
    const size_t window = static_cast<size_t>(sound.rate / 40);
    const size_t tauMin = static_cast<size_t>(sound.rate / 2500);
    const size_t tauMax = static_cast<size_t>(sound.rate / 80);
    if (frames < window + tauMax + 2) {
        return 0.0;
    }
    // Just after the loudest 10 ms, past the mallet's knock but while the note is strong.
    size_t loudest = 0;
    double most = -1.0;
    for (size_t at = 0; at + block <= frames; at += block) {
        double e = 0.0;
        for (size_t i = at; i < at + block; ++i) {
            e += x[i] * x[i];
        }
        if (e > most) {
            most = e;
            loudest = at;
        }
    }
    // Capped so that the furthest read, x[start + window + tauMax], stays inside the clip when the
    // loudest part is near its end.
    size_t start = std::min(loudest + 2 * block, frames - window - tauMax - 2);

    // Cumulative mean normalised difference.
    std::vector<double> d(tauMax + 2, 1.0);
    double running = 0.0;
    // Goes one lag past the search range so that the refinement has a right-hand neighbour even at
    // tauMax.
    for (size_t tau = 1; tau <= tauMax + 1; ++tau) {
        double diff = 0.0;
        for (size_t j = start; j < start + window; ++j) {
            double delta = x[j] - x[j + tau];
            diff += delta * delta;
        }
        running += diff;
        // The difference at this lag over the mean of those up to it: near 0 where the wave
        // repeats, and 1 at lag 1. Pure silence stays at 1 and so finds no pitch.
        d[tau] = running > 0.0 ? diff * static_cast<double>(tau) / running : 1.0;
    }
    size_t best = 0;
    for (size_t tau = tauMin; tau <= tauMax; ++tau) {
        // Takes the first clear dip, not the deepest, because twice the period matches about as
        // well and would read an octave low. The inner loop then walks down to the bottom of that
        // dip.
        if (d[tau] < 0.15) {
            while (tau + 1 <= tauMax && d[tau + 1] < d[tau]) {
                ++tau;
            }
            best = tau;
            break;
        }
    }
    // Lag 0 stands for no clear dip. The lowest point in the range is then accepted up to 0.4, and
    // beyond that the sound counts as unpitched.
    if (best == 0) {
        best = static_cast<size_t>(std::min_element(d.begin() + tauMin, d.begin() + tauMax + 1) -
                                   d.begin());
        if (d[best] > 0.4) {
            return 0.0;
        }
    }
    // Parabolic refinement between the neighbouring lags.
    double a = d[best - 1], b = d[best], c = d[best + 1];
    double denom = a - 2.0 * b + c;
    // With a = 0.3, b = 0.1, c = 0.2 the shift is 0.05 / 0.3 = 0.167 towards the lower neighbour,
    // so lag 100 at 48000 Hz gives 479.2 Hz instead of 480. A flat stretch has no vertex and keeps
    // the whole lag.
    double shift = std::abs(denom) > 1e-12 ? 0.5 * (a - c) / denom : 0.0;
    // The clamp matters when best is the edge of the range and not a true minimum, where the
    // parabola's vertex could lie far away.
    return sound.rate / (static_cast<double>(best) + std::clamp(shift, -0.5, 0.5));
}

} // namespace soundreport
