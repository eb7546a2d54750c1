// The one seedable source of uniform random numbers. A small PCG generator with its own bounded
// draw, so a seed gives the same numbers with every compiler and standard library (a replay
// recorded on the desktop plays back the same in the browser).
//
// The engine's own default seed is fixed, so tests and fixtures deal the same boards every run;
// a player's launch seeds from entropySeed() instead, and logs the seed so the run can be dealt
// again.
#pragma once

#include <cstdint>

namespace rt {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eedULL) { setSeed(seed); }
    void setSeed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }

    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxExclusive).
    float range(float minInclusive, float maxExclusive);
    std::uint32_t next();

private:
    std::uint64_t state_ = 0;
    std::uint64_t increment_ = 0;
    std::uint64_t seed_ = 0;
};

// A seed from the system's entropy (in a browser, its crypto source), different every call.
std::uint64_t entropySeed();

} // namespace rt
