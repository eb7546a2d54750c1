// Keeps the mixed output under full scale however many sounds overlap.
//
// A peak limiter without look-ahead on interleaved float frames (full scale = 1): wherever the
// loudest channel of a frame would pass the ceiling, the whole frame is turned down to it at
// once, so no sample ever reaches the ceiling; the gain then holds for a moment and glides back
// to unity. Both channels share one gain, so the stereo image stays put. Below the ceiling the
// samples pass untouched, so the game sounds as it always did until sounds pile up.
//
// Runs in the audio callback: process() never allocates, locks or blocks. One limiter per
// stream; it keeps its gain from one buffer to the next.
#pragma once

namespace rt {

class AudioLimiter {
public:
    // -1 dBFS: the ceiling every clip is already rendered under.
    static constexpr float kDefaultCeiling = 0.891251f;

    explicit AudioLimiter(int sampleRate, float ceiling = kDefaultCeiling);

    void process(float* samples, int frames, int channels);
    // The gain the last frame was played at (1: untouched).
    float gain() const { return gain_; }
    float ceiling() const { return ceiling_; }

private:
    float ceiling_;
    float gain_ = 1.0f;
    int holdFrames_;
    int holdLeft_ = 0;
    float release_; // share of the way back to unity kept per frame
};

} // namespace rt
