// Plays one part's notes on a few instances of its instrument, into a mono buffer.
#pragma once

#include "Recipe.h"

#include <vector>

namespace synth {

// `frames` long. Music plays its notes `passes` times, `loopFrames` apart; effects pass once.
// The same part and seed always give the same samples.
std::vector<double> renderPart(const Part& part, unsigned seed, long frames, long loopFrames,
                               int passes);

} // namespace synth
