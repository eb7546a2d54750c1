// orchard-chain-headless: the game without a window, as `orchard-chain --headless` runs it, in a
// program that links no SDL library, so that it starts in a few milliseconds (bots, tests,
// benchmarks). It takes the same options; --screenshot needs orchard-chain, which can draw.
#include "Launch.h"

int main(int argc, char** argv) {
    return launch(argc, argv, {});
}
