// The command line of orchard-synth, kept apart from main() so that tests can run it.
//
//   orchard-synth render RECIPE --rawwaves DIR --out DIR --work DIR --clips FILE
//       Effects go to DIR/out as NAME.wav; music goes to the work folder as NAME.wav for the
//       build to encode as NAME.ogg beside the effects. FILE lists what was made.
//   orchard-synth manifest OUT CLIPS...
//       Merges the lists into the manifest the game reads.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace synth {

// 0 on success; otherwise 1 after one message per problem on `err`.
int runSynth(const std::vector<std::string>& args, std::ostream& err);

} // namespace synth
