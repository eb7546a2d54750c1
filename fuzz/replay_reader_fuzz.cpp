// Fuzz target for the replay reader: the input is the file's bytes; the check is in
// replay_check.h, where the test suite runs it on every seed and kept regression too.
#include "replay_check.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (rt::setLogEcho(false), true);
    (void)quiet;
    const std::string problem =
        rt::fuzzing::checkReplayInput(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "replay reader fuzz: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
