// Rendering: repeatable samples, a level that never clips, quiet ends, seamless music loops.
#include "OutputFiles.h"
#include "Recipe.h"
#include "Render.h"
#include "TempDir.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <stk/FileRead.h>
#include <stk/Stk.h>
#include <thread>
#include <unistd.h>

namespace {

// Parses the JSON text and renders the first recipe in the result; at() throws when there is none,
// which fails the test. The rawwave path is set before rendering because STK reads the wave tables
// of some instruments from that folder.
synth::Audio renderText(const std::string& text) {
    stk::Stk::setRawwavePath(STK_RAWWAVE_DIR);
    return synth::render(synth::parseRecipe(text, "test.json").at(0));
}

// Level of one 16-bit sample against full scale: 32768 gives 0 dB and 16384 about -6.02 dB. A
// sample of 0 gives minus infinity, so a silent render fails the lower bound in the peak test
// instead of passing as quiet.
double dbfs(int sample) {
    return 20.0 * std::log10(std::abs(sample) / 32768.0);
}

// Every instrument that draws on random numbers, STK's own and ours.
const char* kNoisy = R"({"type": "effect", "channels": 2, "reverb": {"mix": 0.3},
    "parts": [
        {"instrument": "plucked", "notes": [[0, "A3", 0.4], [0.1, "E4", 0.4]]},
        {"instrument": "shakers", "params": {"type": "maraca"}, "notes": [[0, null, 0.3]]},
        {"instrument": "noise", "params": {"freq": 400, "freqTo": 4000}, "pan": 0.5,
         "notes": [{"time": 0.2, "duration": 0.3}]}
    ]})";

} // namespace

TEST(SynthRender, SameRecipeGivesTheSameSamples) {
    synth::Audio first = renderText(kNoisy);
    // STK seeds its noise from the clock and shares rand() with everyone else.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    // The pause above lasts over a second, so a clock read in whole seconds has moved on, and this
    // call puts rand() in another state. A render that drew on either would now differ from the
    // first.
    std::srand(12345);
    synth::Audio second = renderText(kNoisy);
    // Two empty renders would compare equal, so the comparison only counts once there are frames.
    ASSERT_GT(first.frames(), 0u);
    EXPECT_TRUE(first.samples == second.samples);
}

TEST(SynthRender, EffectsStayUnderTheirCeilingAndFadeAtBothEnds) {
    // Each recipe comes with the peak it must reach, in dBFS. The first names no level, so its
    // -1.5 is the ceiling expected by default.
    const std::pair<const char*, double> cases[] = {
        // Loud, dense and bright: far over full scale before normalising.
        {R"({"type": "effect", "parts": [{"instrument": "tone", "params": {"wave": "square"},
             "gain": 40, "polyphony": 8,
             "notes": [[0, ["C3", "E3", "G3", "C4", "E4", "G4"], 0.3, 1]]}]})",
         -1.5},
        // An RMS target that needs the limiter.
        {R"({"type": "effect", "level": {"rms": -6, "peak": -1}, "parts": [
             {"instrument": "modalbar", "notes": [[0, "C5", 0.2, 1], [0.1, "G5", 0.2, 1]]}]})",
         -1.0},
        {R"({"type": "effect", "level": {"peak": -6}, "parts": [
             {"instrument": "noise", "notes": [{"time": 0, "duration": 0.2, "velocity": 1}]}]})",
         -6.0},
    };
    for (const auto& [text, ceilingDb] : cases) {
        SCOPED_TRACE(text);
        synth::Audio a = renderText(text);
        ASSERT_GT(a.frames(), 100u);
        int peak = 0;
        for (int16_t s : a.samples) {
            // Working in int leaves room for the magnitude of -32768, which does not fit in 16
            // bits.
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        EXPECT_LE(dbfs(peak), ceilingDb);
        // The peak must also come close to the ceiling, or a render that is far too quiet would
        // pass. For -6 dB the two bounds admit peaks from 15505 to 16422.
        EXPECT_GT(dbfs(peak), ceilingDb - 0.5);
        // 200 is about -44 dBFS, low enough that starting or stopping there makes no loud click.
        EXPECT_LT(std::abs(a.samples.front()), 200);
        EXPECT_LT(std::abs(a.samples.back()), 200);
    }
}

TEST(SynthRender, RingingInstrumentsFadeOutOverTheirReleaseAfterTheNote) {
    for (const char* instrument : {"plucked", "mandolin", "modalbar"}) {
        SCOPED_TRACE(instrument);
        // Left alone these ring for seconds; the effect is trimmed where it falls silent.
        synth::Audio a = renderText(
            std::string(R"({"type": "effect", "tail": 3, "parts": [{
            "instrument": ")") +
            instrument + R"(", "params": {"release": 0.1}, "notes": [[0, "A3", 0.2]]}]})");
        EXPECT_GT(a.seconds(), 0.15);
        // The note ends at 0.2 s and its release at about 0.3 s. A render that kept the whole 3
        // second tail would fail here.
        EXPECT_LT(a.seconds(), 0.4);
    }
}

TEST(SynthRender, MusicLoopsWithoutAJumpAtTheSeam) {
    // Notes that ring across the loop's end, reverb, and noise right at the boundary.
    synth::Audio a = renderText(R"({"type": "music", "tempo": 120, "loop": 4,
        "reverb": {"mix": 0.4, "room": 0.8},
        "parts": [
            {"instrument": "plucked", "notes": [[3.5, "A2", 2, 1]]},
            {"instrument": "rhodey", "notes": [[2, ["C4", "E4", "G4"], 4, 0.8]], "polyphony": 3},
            {"instrument": "shakers", "gain": 6, "notes": [[3.9, null, 0.5, 1]]},
            {"instrument": "modalbar", "notes": [[0, "E5", 0.5], [3.75, "G5", 1]]}
        ]})");
    ASSERT_EQ(a.channels, 2);
    // Four beats at 120 per minute last 2 seconds. The length must be exact although several notes
    // run on past beat 4.
    ASSERT_EQ(a.frames(), static_cast<size_t>(2 * synth::kSampleRate));
    for (int ch = 0; ch < 2; ++ch) {
        SCOPED_TRACE(ch);
        std::vector<int> steps;
        for (size_t i = 1; i < a.frames(); ++i) {
            // Samples are interleaved, so channel ch of frame i sits at i * 2 + ch, and neighbours
            // within a channel are two apart.
            steps.push_back(std::abs(a.samples[i * 2 + ch] - a.samples[(i - 1) * 2 + ch]));
        }
        std::sort(steps.begin(), steps.end());
        // The 90th percentile of the steps between neighbouring samples: of 1000 sorted steps it
        // takes the one at index 900. Multiplying before dividing keeps the integer arithmetic
        // from rounding 9 / 10 to zero.
        int typical = steps[steps.size() * 9 / 10];
        // When the loop repeats, the last frame is followed by the first, so this is the step
        // heard at the seam.
        int seam = std::abs(a.samples[ch] - a.samples[(a.frames() - 1) * 2 + ch]);
        EXPECT_LE(seam, typical) << "typical step " << typical;
    }
    double sum = 0.0;
    for (int16_t s : a.samples) {
        sum += static_cast<double>(s) * s;
    }
    // The sum holds squares, so 10 * log10 of their mean equals 20 * log10 of the RMS. The -18 dB
    // expected below, for a recipe without a level, is an RMS of about 4125.
    double rmsDb = 10.0 * std::log10(sum / a.samples.size() / (32768.0 * 32768.0));
    EXPECT_NEAR(rmsDb, -18.0, 1.0);
}

TEST(SynthRender, WavFilesReadBackThroughStk) {
    synth::Audio a;
    a.channels = 2;
    // STK's reader refuses very short files, so a few hundred frames of extremes and steps.
    for (int i = 0; i < 600; ++i) {
        // The left channel runs 32767, -32766, -32765, 32767 and so on, close to the largest jumps
        // 16 bits allow. The right channel falls steadily to -29950, still in range, so swapped
        // channels would show.
        a.samples.push_back(static_cast<int16_t>(i % 3 == 0 ? 32767 : -32767 + i));
        a.samples.push_back(static_cast<int16_t>(-i * 50));
    }
    const testing_support::TempDir scratch("orchard-synth");
    const std::filesystem::path dir = scratch.path();
    std::string path = (dir / "t.wav").string();
    synth::writeWav(path, a);

    stk::FileRead file(path);
    EXPECT_EQ(file.channels(), 2u);
    EXPECT_EQ(file.fileRate(), synth::kSampleRate);
    ASSERT_EQ(file.fileSize(), 600u);
    stk::StkFrames frames(600, 2);
    // The last argument turns normalising off, so the values come back on the 16-bit scale and can
    // be compared directly with what was written.
    file.read(frames, 0, false);
    for (size_t i = 0; i < a.samples.size(); ++i) {
        EXPECT_EQ(std::lround(frames[i]), a.samples[i]) << i;
    }
    std::filesystem::remove_all(dir);
}
