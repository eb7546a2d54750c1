/*
 * Makes the playable voices behind each instrument, one class per way of ending a note. FM models
 * release by themselves, struck and plucked models are faded by an added envelope, and tones and
 * noise are shaped by an ADSR. A voice gets its settings when it is built; noteOn() starts it,
 * tick() yields one sample at a time, and noteOff() begins a release that is heard only if ticking
 * goes on.
 */
#include "Voices.h"

#include <algorithm>
#include <cmath>
#include <stk/ADSR.h>
#include <stk/BeeThree.h>
#include <stk/BiQuad.h>
#include <stk/BlitSaw.h>
#include <stk/BlitSquare.h>
#include <stk/Envelope.h>
#include <stk/Mandolin.h>
#include <stk/ModalBar.h>
#include <stk/Plucked.h>
#include <stk/Rhodey.h>
#include <stk/Shakers.h>
#include <stk/SineWave.h>
#include <stk/TubeBell.h>
#include <stk/Wurley.h>

namespace synth {

namespace {

double param(const Part& part, const char* key, double fallback) {
    auto it = part.params.find(key);
    return it == part.params.end() ? fallback : it->second;
}

// Lets a builder leave STK's own default alone when the recipe is silent about a setting, instead
// of replacing it with a fallback.
bool has(const Part& part, const char* key) {
    return part.params.contains(key);
}

// STK control changes take 0..128.
void control(stk::Instrmnt& inst, const Part& part, const char* key, int number) {
    if (has(part, key)) {
        // Recipe values run from 0 to 1, so 0.5 is sent as 64.
        inst.controlChange(number, param(part, key, 0.0) * 128.0);
    }
}

// FM instruments have envelopes of their own, release included.
class FmVoice : public Voice {
public:
    explicit FmVoice(std::unique_ptr<stk::FM> fm, const Part& part) : fm_(std::move(fm)) {
        control(*fm_, part, "modIndex", 2);
        control(*fm_, part, "crossfade", 4);
        control(*fm_, part, "lfoSpeed", 11);
        control(*fm_, part, "lfoDepth", 1);
    }
    void noteOn(double hz, double velocity, double) override { fm_->noteOn(hz, velocity); }
    void noteOff() override { fm_->noteOff(0.5); }
    void setFrequency(double hz) override { fm_->setFrequency(hz); }
    double tick() override { return fm_->tick(0); }

private:
    std::unique_ptr<stk::FM> fm_;
};

// Struck and plucked models ring on by themselves; the note's end fades them out over the
// part's release time (their own note-off cuts too hard).
class RingVoice : public Voice {
public:
    RingVoice(std::unique_ptr<stk::Instrmnt> inst, const Part& part) : inst_(std::move(inst)) {
        release_ = param(part, "release", 0.25);
        // Silent until the first note, whatever the model inside produces.
        envelope_.setValue(0.0);
    }
    void noteOn(double hz, double velocity, double) override {
        // A released instance still rings inside; start the new note from rest.
        if (!held_) {
            inst_->clear();
        }
        held_ = true;
        // Jumps to full level without a ramp, so the attack of the model itself is heard
        // unsoftened. It also cancels a release still under way.
        envelope_.setValue(1.0);
        strike(hz, velocity);
    }
    void noteOff() override {
        held_ = false;
        // In this order: STK's Envelope turns a time into a rate toward the current target.
        envelope_.setTarget(0.0);
        envelope_.setTime(release_);
    }
    void setFrequency(double hz) override { inst_->setFrequency(hz); }
    // The model is ticked even when the envelope is at zero, so it keeps ringing down unheard;
    // this is why noteOn() clears it after a release.
    double tick() override { return inst_->tick() * envelope_.tick(); }

protected:
    virtual void strike(double hz, double velocity) { inst_->noteOn(hz, velocity); }
    stk::Instrmnt& inst() { return *inst_; }

private:
    std::unique_ptr<stk::Instrmnt> inst_;
    stk::Envelope envelope_;
    double release_ = 0.25;
    bool held_ = false;
};

// Reuses the ring-and-fade behaviour but replaces the strike, since pitch means nothing here. The
// type is read twice because the base class needs it before type_ exists.
class ShakerVoice : public RingVoice {
public:
    ShakerVoice(const Part& part)
        : RingVoice(std::make_unique<stk::Shakers>(static_cast<int>(param(part, "type", 0))), part),
          type_(static_cast<int>(param(part, "type", 0))) {
        control(inst(), part, "decay", 4);
        control(inst(), part, "objects", 11);
        control(inst(), part, "resonance", 1);
    }
    // Left empty because frequency selects the kind of shaker; a bend must not reach the model.
    void setFrequency(double) override {}

protected:
    // Shakers pick their kind from the "frequency" of a note: the kind number read as MIDI.
    void strike(double, double velocity) override {
        // MIDI 57 is 220 Hz, so this is the usual note-to-frequency formula. Type 0 gives about
        // 8.18 Hz, the frequency of MIDI note 0.
        inst().noteOn(220.0 * std::pow(2.0, (type_ - 57) / 12.0), velocity);
    }

private:
    int type_;
};

class Envelope {
public:
    explicit Envelope(const Part& part) {
        auto time = [&](const char* key, double fallback) {
            // The ADSR turns times into rates by dividing, so a time of zero must not reach it.
            // The floor of half a millisecond is about 22 samples, which also softens a hard edge.
            return std::max(0.0005, param(part, key, fallback));
        };
        adsr_.setAllTimes(time("attack", 0.005), time("decay", 0.2),
                          std::clamp(param(part, "sustain", 0.6), 0.0, 1.0), time("release", 0.15));
    }
    void on() { adsr_.keyOn(); }
    void off() { adsr_.keyOff(); }
    double tick() { return adsr_.tick(); }

private:
    stk::ADSR adsr_;
};

class ToneVoice : public Voice {
public:
    explicit ToneVoice(const Part& part)
        : wave_(static_cast<int>(param(part, "wave", 0))), envelope_(part) {}
    void noteOn(double hz, double velocity, double) override {
        velocity_ = velocity;
        setFrequency(hz);
        envelope_.on();
    }
    void noteOff() override { envelope_.off(); }
    // All three oscillators are retuned, though only the chosen one is ever ticked.
    void setFrequency(double hz) override {
        sine_.setFrequency(hz);
        square_.setFrequency(hz);
        saw_.setFrequency(hz);
    }
    double tick() override {
        // 0 is sine, 1 is square and any other number is saw. The setting was cut to a whole
        // number, so 1.9 counts as 1.
        double osc = wave_ == 0 ? sine_.tick() : wave_ == 1 ? square_.tick() : saw_.tick();
        return osc * envelope_.tick() * velocity_;
    }

private:
    int wave_;
    Envelope envelope_;
    stk::SineWave sine_;
    stk::BlitSquare square_;
    stk::BlitSaw saw_;
    double velocity_ = 0.0;
};

// Band-passed noise whose centre glides from freq to freqTo over the note: whooshes and bursts.
class NoiseVoice : public Voice {
public:
    // The last bit of the state is forced to 1 because the generator in white() can never leave
    // zero; a seed of 0 thus starts from 1. Without freqTo the target equals the start and the
    // centre stays put.
    NoiseVoice(const Part& part, unsigned seed)
        : envelope_(part), from_(param(part, "freq", 1000.0)),
          to_(param(part, "freqTo", param(part, "freq", 1000.0))),
          radius_(param(part, "resonance", 0.9)), state_((seed * 2654435761u) | 1u) {
        filter_.setResonance(from_, radius_, true);
    }
    void noteOn(double, double velocity, double seconds) override {
        velocity_ = velocity;
        // At least one sample, so a note of no length does not divide by zero in tick().
        sweepSamples_ = std::max(1.0, seconds * stk::Stk::sampleRate());
        elapsed_ = 0;
        envelope_.on();
    }
    void noteOff() override { envelope_.off(); }
    void setFrequency(double) override {}
    double tick() override {
        // The centre moves every 32 samples, under a millisecond at 44100 Hz, which spares a power
        // and new coefficients on each sample. Since noteOn() resets the count, a reused voice
        // returns to its starting centre at once.
        if (elapsed_ % 32 == 0) {
            // Held at 1 once the note's length has passed, so the release stays at the final
            // frequency.
            double t = std::min(1.0, elapsed_ / sweepSamples_);
            // The glide is even in pitch rather than in hertz: from 200 to 3200, halfway is 800.
            // Both ends must be above zero. The last argument normalises the filter's peak gain,
            // so the level does not swing with the centre.
            filter_.setResonance(from_ * std::pow(to_ / from_, t), radius_, true);
        }
        ++elapsed_;
        return filter_.tick(white()) * envelope_.tick() * velocity_;
    }

private:
    // Our own generator, so no other part's use of rand() can change this one.
    double white() {
        // A 32-bit xorshift step. It depends on the exact width of state_, whose high bits must
        // fall off at each left shift.
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The state lies between 1 and 2^32 - 1, so the result stays strictly between -1 and 1.
        return state_ / 2147483648.0 - 1.0;
    }

    Envelope envelope_;
    stk::BiQuad filter_;
    double from_, to_, radius_;
    uint32_t state_;
    double velocity_ = 0.0;
    double sweepSamples_ = 1.0;
    long elapsed_ = 0;
};

std::unique_ptr<stk::ModalBar> modalBar(const Part& part) {
    auto bar = std::make_unique<stk::ModalBar>();
    // The preset comes first because it also sets stick hardness and strike position, and would
    // overwrite the recipe's own values.
    bar->setPreset(static_cast<int>(param(part, "preset", 0)));
    if (has(part, "hardness")) {
        bar->setStickHardness(param(part, "hardness", 0.5));
    }
    if (has(part, "position")) {
        bar->setStrikePosition(param(part, "position", 0.5));
    }
    control(*bar, part, "vibrato", 1);
    control(*bar, part, "directMix", 8);
    return bar;
}

std::unique_ptr<stk::Mandolin> mandolin(const Part& part) {
    // 20 Hz is the lowest pitch the string's delay lines are sized for; MIDI 16, at about 20.6 Hz,
    // is the lowest whole note above it.
    auto m = std::make_unique<stk::Mandolin>(20.0);
    if (has(part, "body")) {
        m->setBodySize(param(part, "body", 1.0));
    }
    if (has(part, "position")) {
        m->setPluckPosition(param(part, "position", 0.4));
    }
    if (has(part, "detune")) {
        m->setDetune(param(part, "detune", 1.0));
    }
    return m;
}

} // namespace

// The caller owns the voice. Only the noise voice uses the seed.
std::unique_ptr<Voice> makeVoice(const Part& part, unsigned seed) {
    switch (part.instrument) {
    case Instrument::ModalBar:
        return std::make_unique<RingVoice>(modalBar(part), part);
    case Instrument::Plucked:
        return std::make_unique<RingVoice>(std::make_unique<stk::Plucked>(20.0), part);
    case Instrument::Mandolin:
        return std::make_unique<RingVoice>(mandolin(part), part);
    case Instrument::Shakers:
        return std::make_unique<ShakerVoice>(part);
    case Instrument::Rhodey:
        return std::make_unique<FmVoice>(std::make_unique<stk::Rhodey>(), part);
    case Instrument::Wurley:
        return std::make_unique<FmVoice>(std::make_unique<stk::Wurley>(), part);
    case Instrument::BeeThree:
        return std::make_unique<FmVoice>(std::make_unique<stk::BeeThree>(), part);
    case Instrument::TubeBell:
        return std::make_unique<FmVoice>(std::make_unique<stk::TubeBell>(), part);
    case Instrument::Tone:
        return std::make_unique<ToneVoice>(part);
    case Instrument::Noise:
        return std::make_unique<NoiseVoice>(part, seed);
    }
    // Reached only by a value outside the enum. With no default case in the switch, a compiler can
    // warn when a new instrument is not handled.
    return nullptr;
}

} // namespace synth
