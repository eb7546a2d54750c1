// "MapsScene", the level map: the backdrop, the page strip that the map control fills with a page
// per 20 levels and a tile per level, the previous- and next-page buttons, and the touch button
// "back" that the dispatcher knows (the back key leaves too, at once).
#pragma once

#include "runtime/Math.h"
#include "runtime/World.h"

namespace scenes {

inline constexpr const char* kMapsScene = "MapsScene";

// Centres in design pixels from the top-left of the 720 x 1280 screen: "back" in the sky's
// top-left corner, the page buttons on the foot of the hill under the page's bottom corners.
inline constexpr rt::Vec2 kMapBackAt{72.0f, 84.0f};
inline constexpr rt::Vec2 kMapPreviousAt{150.0f, 1198.0f};
inline constexpr rt::Vec2 kMapNextAt{570.0f, 1198.0f};
inline constexpr float kMapButtonSide = 100.0f;

void registerMapsScene(rt::World& world);

} // namespace scenes
