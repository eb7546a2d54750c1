// orchard-soundreport AUDIO_JSON: a table of the built sounds and the checks on their mix.
#include "Report.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: orchard-soundreport AUDIO_JSON\n";
        return 2;
    }
    return soundreport::runReport(argv[1], std::cout, std::cerr);
}
