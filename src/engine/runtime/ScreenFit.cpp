#include "runtime/ScreenFit.h"

#include <algorithm>
#include <cstdint>

namespace rt {

PixelSize openingShape(PixelSize window) {
    // Integer cross-multiplication, so a window of exactly 3:4 is not narrowed by rounding.
    const std::int64_t widest =
        static_cast<std::int64_t>(window.h) * kWidestShapeWidth / kWidestShapeHeight;
    if (window.w <= widest) {
        return window;
    }
    return {static_cast<int>(std::max<std::int64_t>(widest, 1)), window.h};
}

PixelRect placeScreen(PixelSize window, PixelSize shape) {
    if (window.w <= 0 || window.h <= 0) {
        return {};
    }
    if (shape.w <= 0 || shape.h <= 0) {
        // A scene that opened while the window was minimised: it takes the window's shape now.
        shape = openingShape(window);
    }
    const std::int64_t ww = window.w;
    const std::int64_t wh = window.h;
    int w = window.w;
    int h = window.h;
    if (ww * shape.h > wh * shape.w) {
        // Wider than the shape: full height, bars left and right.
        w = static_cast<int>(std::max<std::int64_t>((wh * shape.w + shape.h / 2) / shape.h, 1));
    } else {
        h = static_cast<int>(std::max<std::int64_t>((ww * shape.h + shape.w / 2) / shape.w, 1));
    }
    return {(window.w - w) / 2, (window.h - h) / 2, w, h};
}

Vec2 screenPointIn(PixelRect screen, Vec2 windowPixels) {
    return {windowPixels.x - static_cast<float>(screen.x),
            static_cast<float>(screen.y + screen.h) - windowPixels.y};
}

} // namespace rt
