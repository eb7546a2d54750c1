// Reduces a resolution to a whole-number aspect ratio: 1920 x 1080 to 16:9, 1536 x 2048 to 3:4.
#pragma once

#include "runtime/Math.h"

#include <cstdint>

class AspectRatio {
public:
    // (width part, height part). A height of 0, or a resolution that is not a number, has no
    // ratio and answers (0, 0).
    static rt::Vec2 GetAspectRatio(std::int32_t x, std::int32_t y);
    static rt::Vec2 GetAspectRatio(rt::Vec2 xy);
    // The same; with `debug`, the result is also logged.
    static rt::Vec2 GetAspectRatio(std::int32_t x, std::int32_t y, bool debug);
    static rt::Vec2 GetAspectRatio(rt::Vec2 xy, bool debug);
};
