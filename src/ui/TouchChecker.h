// The hit test the touch buttons share: the object whose 2D collider holds the pointer.
#pragma once

#include "runtime/Math.h"

namespace rt {
class SceneObject;
}

namespace ui {

// The screen position (pixels from the bottom-left) goes through the main camera to the world;
// answers the front-most collider's object there, or null.
rt::SceneObject* objectUnder(rt::Vec3 screenPosition);

} // namespace ui
