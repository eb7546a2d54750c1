// Per-part clean-up filters, applied to a whole rendered part.
#pragma once

#include <vector>

namespace synth {

// Plucked strings leave an offset behind; a 10 Hz one-pole high-pass takes it out.
void removeDc(std::vector<double>& samples);

// Fourth-order Butterworth: steep, so it can tame a bright ringing partial.
void lowpass(std::vector<double>& samples, double hz);

} // namespace synth
