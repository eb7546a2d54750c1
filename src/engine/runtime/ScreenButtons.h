// What a player can press on the screen now, for a layer that mirrors it (a page's accessible
// buttons): the canvas buttons and the world's colliders that a tap at their centre would reach,
// front-most and uncovered, with their rectangles on the screen.
#pragma once

#include "runtime/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace rt {

class Engine;
class SceneObject;

struct ScreenButton {
    SceneObject* object = nullptr;
    // The text the button shows (its own or a child's), or null when it shows none.
    const std::string* label = nullptr;
    // Screen pixels, origin top-left, y down.
    Rect rect;
};

// Fills `out` (cleared first; its capacity is kept, so a steady screen allocates nothing). Objects
// tagged `skipTag` (the board's pieces, played another way) are left out.
void listScreenButtons(Engine& engine, std::vector<ScreenButton>& out, std::string_view skipTag);

} // namespace rt
