/*
 * Finds a ratio by trying multiples of width / height until one is nearly whole; that multiple is
 * the width part and its multiplier the height part. The public overloads differ only in their
 * input type and in whether they log.
 */
#include "layout/ScreenRatio.h"

#include "runtime/Log.h"

#include <cfenv>
#include <cmath>
#include <sstream>
#include <string>

namespace {

// Rounding half to even, as the ratio search compares.
double roundEven(double v, double scale) {
    return std::nearbyint(v * scale) / scale;
}

struct Ratio {
    float v = 0.0f;
    int i = 0;
};

// The first multiple of x / y that is a whole number to two decimals.
Ratio search(float x, float y) {
    const float f = x / y;
    // Rejected before the loop, which could not end on a value that is not a number.
    if (y == 0.0f || !std::isfinite(f)) {
        return {};
    }
    // nearbyint follows the current rounding mode, so the mode is set first; it stays set
    // afterwards.
    std::fesetround(FE_TONEAREST);
    for (int i = 1;; ++i) {
        const float v = f * static_cast<float>(i);
        // 1536 / 2048 is 0.75: the multiples 0.75, 1.5 and 2.25 fail, and 3.0 at i = 4 gives 3:4.
        if (roundEven(v, 100.0) == roundEven(v, 1.0)) {
            return {v, i};
        }
    }
}

rt::Vec2 answer(const Ratio& r) {
    // Rounding to two decimals drops the small float error left by the multiplication.
    return {static_cast<float>(roundEven(r.v, 100.0)), static_cast<float>(r.i)};
}

// A template so that whole-number resolutions print as integers; the width part is logged before
// the rounding that answer() applies.
template <typename T>
void logRatio(const Ratio& r, T x, T y) {
    std::ostringstream line;
    line << "Aspect ratio is " << r.v << ":" << r.i << " (Resolution: " << x << "x" << y << ")";
    rt::log(line.str());
}

} // namespace

rt::Vec2 AspectRatio::GetAspectRatio(std::int32_t x, std::int32_t y) {
    return GetAspectRatio(x, y, false);
}

rt::Vec2 AspectRatio::GetAspectRatio(rt::Vec2 xy) {
    return GetAspectRatio(xy, false);
}

rt::Vec2 AspectRatio::GetAspectRatio(std::int32_t x, std::int32_t y, bool debug) {
    const Ratio r = search(static_cast<float>(x), static_cast<float>(y));
    if (debug) {
        logRatio(r, x, y);
    }
    return answer(r);
}

rt::Vec2 AspectRatio::GetAspectRatio(rt::Vec2 xy, bool debug) {
    const Ratio r = search(xy.x, xy.y);
    if (debug) {
        logRatio(r, xy.x, xy.y);
    }
    return answer(r);
}
