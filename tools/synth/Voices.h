// One sounding instance of a part's instrument: the renderer keeps a few per part so that
// notes can overlap.
#pragma once

#include "Recipe.h"

#include <memory>

namespace synth {

class Voice {
public:
    virtual ~Voice() = default;
    virtual void noteOn(double hz, double velocity, double seconds) = 0;
    virtual void noteOff() = 0;
    // Follows a pitch bend while the note sounds.
    virtual void setFrequency(double hz) = 0;
    virtual double tick() = 0;
};

// Needs stk::Stk's sample rate and rawwave path set first. `seed` drives any noise of our own.
std::unique_ptr<Voice> makeVoice(const Part& part, unsigned seed);

} // namespace synth
