// Where the game's screen sits in a window of any shape. The game is laid out for portrait
// screens up to 3:4; a wider window shows it pillarboxed, centred between two bars.
//
// A scene keeps the screen shape it opened with (its fitting scripts measure the screen once):
// while the window changes shape under it, the screen keeps that shape, as large as fits,
// with bars where needed; the next scene takes the window's new shape. Pure arithmetic, no
// platform: the desktop backend calls it every frame with the drawable size.
#pragma once

#include "runtime/Math.h"

namespace rt {

struct PixelSize {
    int w = 0;
    int h = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// In the window's pixels, from its top-left corner.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The widest shape the game is shown at: width / height.
inline constexpr int kWidestShapeWidth = 3;
inline constexpr int kWidestShapeHeight = 4;

// The shape a scene opens with in this window: the window's own, narrowed to at most 3:4.
PixelSize openingShape(PixelSize window);

// A screen of `shape`'s proportions, as large as the window holds, centred. An empty shape
// (a scene that opened in a minimised window) is the window's opening shape; an empty window
// answers an empty screen.
PixelRect placeScreen(PixelSize window, PixelSize shape);

// A point in the window's pixels (top-left origin) as a point of the game's screen (pixels from
// its bottom-left corner, as the engine takes them). Points on the bars fall outside 0..w, 0..h.
Vec2 screenPointIn(PixelRect screen, Vec2 windowPixels);

} // namespace rt
