/*
 * These tests cover the sound report from its measurements up to a full run. Synthetic tones with
 * known pitch and level go through estimatePitch and measure; hand-filled ClipReports go through
 * checkClips, so its thresholds are tried without any audio. The last test writes real WAV files
 * and a manifest to a temporary folder and reads the printed table and failures back from
 * runReport.
 */
#include "OutputFiles.h"
#include "Report.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace soundreport {
namespace {

constexpr int kRate = 44100;

// Partials as (multiple of f0, amplitude), decaying like a struck bar.
Sound tone(int channels, double seconds, double f0, std::vector<std::pair<double, double>> partials,
           double decay = 0.0) {
    // Partials add up without normalising, so the amplitudes passed in set the level directly.
    // Each value is pushed once per channel, giving interleaved samples with identical channels.
    Sound s;
    s.channels = channels;
    size_t frames = static_cast<size_t>(seconds * kRate);
    for (size_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / kRate;
        double v = 0.0;
        for (auto [ratio, amp] : partials) {
            v += amp * std::sin(2.0 * M_PI * f0 * ratio * t);
        }
        v *= std::exp(-decay * t);
        for (int c = 0; c < channels; ++c) {
            s.samples.push_back(static_cast<float>(v));
        }
    }
    return s;
}

TEST(Analysis, FindsTheFundamentalOfStruckAndPlainTones) {
    struct Case {
        double hz;
        std::vector<std::pair<double, double>> partials;
    };
    const std::vector<Case> cases = {
        {261.63, {{1, 0.5}}},
        {523.25, {{1, 0.3}, {4, 0.4}}}, // a marimba's strong fourth partial
        {880.0, {{1, 0.2}, {2, 0.3}, {3, 0.2}}},
        {1567.98, {{1, 0.4}, {4, 0.1}}},
    };
    for (const Case& c : cases) {
        // The tolerance of 0.3% is about 5 cents, a tenth of the half semitone that checkClips
        // demands between steps, so pitch error cannot decide that check.
        EXPECT_NEAR(estimatePitch(tone(1, 0.3, c.hz, c.partials, 6.0)), c.hz, c.hz * 0.003) << c.hz;
    }
    // A partial of amplitude 0 makes every sample exactly zero. The result must be exactly 0, the
    // value that checkClips reports as no clear pitch.
    Sound silence = tone(1, 0.3, 440.0, {{1, 0.0}});
    EXPECT_EQ(estimatePitch(silence), 0.0);
}

TEST(Analysis, LoudnessReadsTheCalibrationToneAndIgnoresSilence) {
    // A 1 kHz sine at -6.02 dBFS on both speakers reads -6.02 LUFS, mono or stereo.
    for (int channels : {1, 2}) {
        // Amplitude 0.5 is a peak of -6.02 dB; a sine's RMS is its peak over the square root of 2,
        // 3.01 dB lower, hence -9.03.
        Measures m = measure(tone(channels, 2.0, 1000.0, {{1, 0.5}}));
        EXPECT_NEAR(m.peakDb, -6.02, 0.01);
        EXPECT_NEAR(m.rmsDb, -9.03, 0.02);
        EXPECT_NEAR(m.lufs, -6.02, 0.1) << channels;
        EXPECT_NEAR(m.activeDb, -6.02, 0.1) << channels;
    }
    // A 100 ms burst in a second of silence: the active loudness is the burst's own.
    Sound burst = tone(1, 0.1, 1000.0, {{1, 0.5}});
    for (size_t i = 0; i < 220; ++i) { // 5 ms fades, as every built clip has
        float g = static_cast<float>(0.5 - 0.5 * std::cos(M_PI * (i + 0.5) / 220));
        burst.samples[i] *= g;
        burst.samples[burst.samples.size() - 1 - i] *= g;
    }
    // Padding has to follow the fades, since they find the burst's end from samples.size().
    burst.samples.resize(kRate, 0.0f);
    Measures m = measure(burst);
    EXPECT_NEAR(m.activeDb, -6.02, 0.4);
    EXPECT_LT(m.lufs, -10.0);
}

// The name decides music and the rising series, as "select_2" gives index 2. inGame keeps its
// default of true, so every clip made here takes part in the mix checks.
ClipReport clip(std::string name, double active, double peak = -3.0, double hz = 0.0) {
    ClipReport c;
    c.name = name;
    c.music = name.starts_with("music");
    c.measures.activeDb = active;
    c.measures.peakDb = peak;
    c.rising = risingStepOf(name);
    c.pitchHz = hz;
    return c;
}

TEST(Checks, NameTheClipAtFault) {
    struct Case {
        const char* what;
        std::vector<ClipReport> clips;
        std::string failure; // empty: every check passes
    };
    // Each failing case breaks one rule only. In the even mix the effects span 1.9 dB and their
    // median is -13, so music at -16 sits 3 dB under, inside 1.5 to 5. "fire" is 3.5 dB above
    // "click", past the 3 dB spread. 590 to 600 Hz is about 0.29 semitones, and listing select_10
    // first shows that order comes from the number, not from position or spelling.
    const std::vector<Case> cases = {
        {"an even mix; each series rises on its own",
         {clip("click", -14), clip("win", -12.1), clip("music_a", -16),
          clip("select_1", -13, -3, 523), clip("select_2", -13, -3, 1568),
          clip("praise_1", -13, -3, 1319), clip("praise_2", -13, -3, 1568)},
         ""},
        {"full scale", {clip("blast", -13, -0.0001)}, "blast: peaks at"},
        {"a loud effect", {clip("click", -14), clip("fire", -10.5)}, "fire is loudest"},
        {"loud music", {clip("click", -14), clip("music_a", -13)}, "music_a: music at -13.0"},
        {"music buried under the effects",
         {clip("click", -14), clip("music_a", -20)},
         "music_a: music at -20.0 is 6.0 dB under"},
        {"a falling step",
         {clip("select_1", -13, -3, 587), clip("select_2", -13, -3, 523)},
         "select_2 at 523.0 Hz does not rise above select_1"},
        {"a step too small to hear",
         {clip("select_10", -13, -3, 600), clip("select_9", -13, -3, 590)},
         "select_10 at 600.0"},
        {"no pitch", {clip("select_3", -13, -3, 0)}, "select_3: no clear pitch"},
        {"a praise that does not climb",
         {clip("praise_2", -13, -3, 1568), clip("praise_3", -13, -3, 1570)},
         "praise_3 at 1570.0 Hz does not rise above praise_2"},
        {"a name only like a series", {clip("praise_x", -13, -3, 0), clip("selected", -13)}, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> failures = checkClips(c.clips);
        if (c.failure.empty()) {
            // The streamed message is evaluated only when the expectation fails, so failures[0] is
            // not read from an empty vector.
            EXPECT_TRUE(failures.empty()) << c.what << ": " << failures[0];
        } else {
            // ASSERT leaves the test on a wrong count, which protects the failures[0] below.
            ASSERT_EQ(failures.size(), 1u) << c.what;
            EXPECT_NE(failures[0].find(c.failure), std::string::npos) << failures[0];
        }
    }
}

TEST(Report, ReadsTheManifestAndTheFilesBesideIt) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(::testing::TempDir()) / "soundreport_fixture";
    fs::create_directories(dir);
    auto write = [&](const std::string& name, double amplitude) {
        synth::Audio audio;
        // A quarter of kRate matches the 0.25 seconds the manifest states.
        for (int i = 0; i < kRate / 4; ++i) {
            audio.samples.push_back(static_cast<int16_t>(
                std::lround(amplitude * std::sin(2 * M_PI * 440.0 * i / kRate))));
        }
        synth::writeWav((dir / (name + ".wav")).string(), audio);
    };
    // 8000 against 32767 is about 12 dB, far outside the allowed spread, so "blast" fails on both
    // peak and loudness.
    write("click", 8000);
    write("blast", 32767);
    write("chime", 32767);
    // gone.wav is never written: one unreadable file must not keep the other clips from being
    // checked.
    synth::writeText((dir / "audio.json").string(), R"({"clips": [
        {"name": "click", "file": "click.wav", "seconds": 0.25, "music": false},
        {"name": "blast", "file": "blast.wav", "seconds": 0.25, "music": false},
        {"name": "chime", "file": "chime.wav", "seconds": 0.25, "music": false},
        {"name": "fire", "file": "gone.wav", "seconds": 0.25, "music": false}]})");
    std::ostringstream out, err;
    EXPECT_EQ(runReport((dir / "audio.json").string(), out, err), 1);
    EXPECT_NE(out.str().find("*chime"), std::string::npos) << out.str();
    const std::string e = err.str();
    EXPECT_NE(e.find("fire: "), std::string::npos) << e;
    EXPECT_NE(e.find("blast: peaks at"), std::string::npos) << e;
    EXPECT_NE(e.find("chime: peaks at"), std::string::npos) << e;
    EXPECT_NE(e.find("blast is loudest"), std::string::npos) << e;
    // Not one of the game's sounds: out of the loudness comparison.
    EXPECT_EQ(e.find("chime is loudest"), std::string::npos) << e;
    EXPECT_NE(e.find("select_1: not built"), std::string::npos) << e;
    // A listed clip whose file cannot be read is reported for that alone, not a second time as
    // missing.
    EXPECT_EQ(e.find("fire: not built"), std::string::npos) << e;
    fs::remove_all(dir);
}

} // namespace
} // namespace soundreport
