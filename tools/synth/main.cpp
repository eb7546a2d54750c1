// orchard-synth: renders the game's sound recipes (see SynthCli.h).
#include "SynthCli.h"

#include <iostream>

int main(int argc, char** argv) {
    return synth::runSynth(std::vector<std::string>(argv + 1, argv + argc), std::cerr);
}
