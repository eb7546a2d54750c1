/*
 * Draws 32-bit numbers from a 64-bit linear congruential state whose bits are mixed on output.
 * Both range() overloads build on next(), so the order of calls decides what each one gets.
 * entropySeed() touches no generator.
 */
#include "runtime/Random.h"

#include <chrono>
#include <sys/random.h>
#include <unistd.h>

namespace rt {

void Random::setSeed(std::uint64_t seed) {
    seed_ = seed;
    state_ = 0;
    // The increment has to be odd for the state to run through its full 64-bit period.
    increment_ = (seed << 1u) | 1u;
    next();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    next();
}

std::uint32_t Random::next() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + increment_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask matters when rot is 0: a shift by 32 would be undefined.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    const auto span =
        static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    const std::uint32_t threshold = (0u - span) % span;
    // For a span of 6 the threshold is 4: redrawing 0 to 3 leaves 4294967292 values, a multiple of
    // 6.
    std::uint32_t r;
    do {
        r = next();
    } while (r < threshold);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + r % span);
}

float Random::range(float minInclusive, float maxExclusive) {
    // 24 bits fit a float exactly, so unit stays below 1.
    const float unit = static_cast<float>(next() >> 8) / static_cast<float>(1u << 24);
    return minInclusive + (maxExclusive - minInclusive) * unit;
}

std::uint64_t entropySeed() {
    std::uint64_t seed = 0;
    if (getentropy(&seed, sizeof seed) == 0) {
        return seed;
    }
    // No entropy source at all: the clock and the process still differ from launch to launch.
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count() ^
                     std::chrono::system_clock::now().time_since_epoch().count();
    return (static_cast<std::uint64_t>(now) * 0x9e3779b97f4a7c15ULL) ^
           static_cast<std::uint64_t>(::getpid());
}

} // namespace rt
