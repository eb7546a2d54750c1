/*
 * Builds one finished sound from a recipe. The parts are rendered one by one, panned and summed
 * into a dry and a reverb-send pair, and joined again after the reverb. The result then goes
 * through fixed stages: loop cut, mono fold, level, trim, fades and conversion to 16 bits. Their
 * order matters, because the trim threshold and the peak ceiling are absolute levels that mean
 * nothing until the sound has been scaled.
 */
#include "Render.h"

#include "Filters.h"
#include "Limiter.h"
#include "PartRenderer.h"

#include <algorithm>
#include <cmath>
#include <stk/FreeVerb.h>

namespace synth {

namespace {

constexpr double kSilentEnd = 0.001; // -60 dBFS: where an effect's tail is trimmed
// 0.05 s is 2205 frames. render() and cutLoop() both cap it at a quarter of the loop, and the two
// must agree: render() makes just as many extra frames as cutLoop() reads past the second loop.
constexpr double kSeamFade = 0.05;
// The cap holds for each round of RMS scaling: no peak enters the limiter above twice the ceiling.
constexpr double kMostLimiting = 2.0; // 6 dB: beyond that, the sound stays under its RMS target

// Both channels have the same length at all times, so frames() can ask the left one alone. Code
// that resizes one must resize the other.
struct Stereo {
    std::vector<double> left, right;
    explicit Stereo(long frames) : left(frames, 0.0), right(frames, 0.0) {}
    long frames() const { return static_cast<long>(left.size()); }
};

Stereo mix(const Recipe& recipe, long frames, long loopFrames, int passes) {
    Stereo dry(frames);
    Stereo send(frames);
    for (size_t i = 0; i < recipe.parts.size(); ++i) {
        const Part& part = recipe.parts[i];
        // The seed depends on the recipe and on the part's index, so parts sound independent yet
        // repeat exactly. Moving a part within the list gives it another seed. Unsigned arithmetic
        // lets large seeds wrap harmlessly.
        std::vector<double> mono =
            renderPart(part, recipe.seed * 7919u + static_cast<unsigned>(i) * 104729u, frames,
                       loopFrames, passes);
        // An offset would use up headroom and raise the measured peak, so it goes before the part
        // is panned and summed.
        removeDc(mono);
        if (part.lowpass > 0.0) {
            lowpass(mono, part.lowpass);
        }
        // Equal-power pan.
        double angle = (part.pan + 1.0) * M_PI / 4.0;
        // The root of two brings a centred part back to unity: at pan 0 the angle is 45 degrees
        // and 0.707 * 1.414 = 1. Hard left gives 1.414 on the left and 0 on the right.
        double gl = part.gain * std::cos(angle) * std::sqrt(2.0);
        double gr = part.gain * std::sin(angle) * std::sqrt(2.0);
        for (long s = 0; s < frames; ++s) {
            dry.left[s] += mono[s] * gl;
            dry.right[s] += mono[s] * gr;
            send.left[s] += mono[s] * gl * part.send;
            send.right[s] += mono[s] * gr * part.send;
        }
    }
    const Reverb& rv = recipe.reverb;
    if (rv.mix > 0.0) {
        stk::FreeVerb verb;
        // The reverb returns only its wet signal, because its input is the send pair and not the
        // dry one; the blend with the dry sound happens in the loop below. A part with send 0 is
        // still turned down by 1 - mix.
        verb.setEffectMix(1.0);
        verb.setRoomSize(rv.room);
        verb.setDamping(rv.damping);
        verb.setWidth(rv.width);
        for (long s = 0; s < frames; ++s) {
            verb.tick(send.left[s], send.right[s]);
            dry.left[s] = dry.left[s] * (1.0 - rv.mix) + verb.lastOut(0) * rv.mix;
            dry.right[s] = dry.right[s] * (1.0 - rv.mix) + verb.lastOut(1) * rv.mix;
        }
    }
    return dry;
}

// Keeps the second loop; its start fades in from what follows its end.
Stereo cutLoop(const Stereo& all, long loopFrames) {
    Stereo out(loopFrames);
    // A very short loop may give a fade of 0 frames; the branch that divides by it is then never
    // entered.
    long fade = std::min(toFrames(kSeamFade), loopFrames / 4);
    for (long s = 0; s < loopFrames; ++s) {
        double l = all.left[loopFrames + s];
        double r = all.right[loopFrames + s];
        if (s < fade) {
            double t = static_cast<double>(s) / fade;
            // At s = 0 the sample is wholly the one at 2 * loopFrames, which directly follows the
            // last sample kept, so the jump back is continuous. By the end of the fade the second
            // loop has taken over.
            l = all.left[2 * loopFrames + s] * (1.0 - t) + l * t;
            r = all.right[2 * loopFrames + s] * (1.0 - t) + r * t;
        }
        out.left[s] = l;
        out.right[s] = r;
    }
    return out;
}

double peakOf(const Stereo& a) {
    double peak = 0.0;
    for (long s = 0; s < a.frames(); ++s) {
        peak = std::max({peak, std::abs(a.left[s]), std::abs(a.right[s])});
    }
    return peak;
}

// For one channel only the left is summed, which is enough because render() has already made both
// sides equal.
double rmsOf(const Stereo& a, int channels) {
    double sum = 0.0;
    for (long s = 0; s < a.frames(); ++s) {
        sum += a.left[s] * a.left[s] + (channels == 2 ? a.right[s] * a.right[s] : 0.0);
    }
    return std::sqrt(sum / (static_cast<double>(a.frames()) * channels));
}

double dbToLinear(double db) {
    return std::pow(10.0, db / 20.0);
}

void scale(Stereo& a, double gain) {
    for (long s = 0; s < a.frames(); ++s) {
        a.left[s] *= gain;
        a.right[s] *= gain;
    }
}

// Finds the last frame at or above the threshold on either side and keeps 882 frames (0.02 s)
// after it, as far as the sound reaches. Quiet gaps in the middle survive, since the scan runs to
// the end.
long audibleEnd(const Stereo& a) {
    long last = 0;
    for (long s = 0; s < a.frames(); ++s) {
        if (std::abs(a.left[s]) >= kSilentEnd || std::abs(a.right[s]) >= kSilentEnd) {
            last = s;
        }
    }
    return std::min(a.frames(), last + toFrames(0.02));
}

// Raised-cosine fades, so neither end clicks.
void fadeEnds(Stereo& a, double inSeconds, double outSeconds) {
    // Each fade is held to a quarter of the sound, so the two can never overlap, even in a sound
    // of a few frames.
    long n = a.frames();
    long in = std::min(toFrames(inSeconds), n / 4);
    long out = std::min(toFrames(outSeconds), n / 4);
    for (long s = 0; s < in; ++s) {
        double g = 0.5 - 0.5 * std::cos(M_PI * (s + 0.5) / in);
        a.left[s] *= g;
        a.right[s] *= g;
    }
    for (long s = 0; s < out; ++s) {
        double g = 0.5 - 0.5 * std::cos(M_PI * (s + 0.5) / out);
        a.left[n - 1 - s] *= g;
        a.right[n - 1 - s] *= g;
    }
}

} // namespace

Audio render(const Recipe& recipe) {
    // Must come before any voice is built: STK objects derive their rates and filter coefficients
    // from the global sample rate.
    stk::Stk::setSampleRate(kSampleRate);
    long loopFrames = 0;
    long frames = 0;
    int passes = 1;
    if (recipe.music) {
        loopFrames = toFrames(recipe.loop);
        passes = 3;
        // With a loop of 8 s this is 2 * 352800 + 2205 = 707805 frames. The extra frames reach
        // into a third pass, hence the 3 above.
        frames = 2 * loopFrames + std::min(toFrames(kSeamFade), loopFrames / 4);
    } else if (recipe.length > 0.0) {
        frames = std::max(1L, toFrames(recipe.length));
    } else {
        double end = 0.0;
        for (const Part& p : recipe.parts) {
            for (const Note& n : p.notes) {
                end = std::max(end, n.start + n.duration);
            }
        }
        frames = std::max(1L, toFrames(end + recipe.tail));
    }

    Stereo sound = mix(recipe, frames, loopFrames, passes);
    if (recipe.music) {
        sound = cutLoop(sound, loopFrames);
    }
    if (recipe.channels == 1) {
        for (long s = 0; s < sound.frames(); ++s) {
            // Both sides get the average, so the later stages need no mono case. A hard-panned
            // part ends up at 0.707 of a centred one.
            sound.left[s] = sound.right[s] = 0.5 * (sound.left[s] + sound.right[s]);
        }
    }

    double peak = peakOf(sound);
    // Checked after the mono fold, so channels that cancel each other are caught too. The
    // divisions by peak and RMS below rely on it.
    if (peak < 1e-9) {
        throw RenderError(recipe.name + ": renders silence");
    }
    const double ceiling = dbToLinear(recipe.peakDb);
    if (recipe.hasRms) {
        // A second round makes up for the level the limiter took.
        for (int round = 0; round < 2; ++round) {
            // With a target of -20 dB (0.1) and a measured RMS of 0.05 the gain is 2. If the peak
            // was 0.5 and the ceiling is 0.841, the cap is 3.36, so the gain stands; the peak
            // becomes 1.0 and is left to the limiter.
            double gain = dbToLinear(recipe.rmsDb) / rmsOf(sound, recipe.channels);
            scale(sound, std::min(gain, ceiling * kMostLimiting / peakOf(sound)));
            limitPeaks(sound.left, sound.right, ceiling, recipe.music);
        }
    } else {
        scale(sound, ceiling / peak);
    }

    if (!recipe.music) {
        // Only now is the level final, so the silence threshold can be applied. A fixed length is
        // kept as asked, silent end included.
        if (recipe.length <= 0.0) {
            long end = std::max(audibleEnd(sound), std::min(sound.frames(), toFrames(0.01)));
            sound.left.resize(end);
            sound.right.resize(end);
        }
        fadeEnds(sound, recipe.fadeIn, recipe.fadeOut);
        // A fade can take the peak with it; a peak-normalised sound gets its level back.
        double after = peakOf(sound);
        // A sound with an RMS target is only ever turned down here; raising it to the ceiling
        // would undo that target.
        if (!recipe.hasRms || after > ceiling) {
            scale(sound, ceiling / after);
        }
    }

    Audio audio;
    audio.channels = recipe.channels;
    audio.samples.reserve(sound.frames() * recipe.channels);
    // Rounded down so that no sample passes the ceiling. At -1.5 dB the product is about 27569.99:
    // the limit becomes 27569, where rounding would have allowed 27570.
    const double limit = std::floor(ceiling * 32767.0);
    auto quantise = [&](double x) {
        return static_cast<int16_t>(std::clamp(std::round(x * 32767.0), -limit, limit));
    };
    for (long s = 0; s < sound.frames(); ++s) {
        audio.samples.push_back(quantise(sound.left[s]));
        if (recipe.channels == 2) {
            audio.samples.push_back(quantise(sound.right[s]));
        }
    }
    return audio;
}

} // namespace synth
