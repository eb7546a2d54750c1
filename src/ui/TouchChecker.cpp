/*
 * Finds the object under a pointer in two steps: screen to world by the camera, then one physics
 * query.
 */
#include "ui/TouchChecker.h"

#include "runtime/Collider.h"
#include "runtime/Engine.h"

namespace ui {

rt::SceneObject* objectUnder(rt::Vec3 screenPosition) {
    const rt::Vec3 world = rt::engine().camera().screenToWorld(screenPosition);
    rt::Collider2D* hit = rt::engine().physics().overlapPoint(world.xy());
    return hit != nullptr ? &hit->object() : nullptr;
}

} // namespace ui
