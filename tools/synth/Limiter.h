// A look-ahead peak limiter for whole, already rendered sounds.
//
// The gain dips smoothly just before a peak so that no sample exceeds the ceiling, and recovers
// slowly after it, which keeps short mallet transients from setting the level of a whole tune.
#pragma once

#include <vector>

namespace synth {

// `looped`: the sound repeats, so the gain at its end carries into its start.
void limitPeaks(std::vector<double>& left, std::vector<double>& right, double ceiling, bool looped);

} // namespace synth
