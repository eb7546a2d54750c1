/*
 * Builds a backdrop object from one sprite: depth 2, sorting order -100, and an AutoStretchSprite
 * that keeps the aspect and refits on update.
 */
#include "scenes/Backdrop.h"

#include "layout/AutoStretchSprite.h"
#include "scenes/Builders.h"

namespace scenes {

rt::SceneObject& addBackdrop(rt::World& world, const char* name, assets::Name art) {
    auto& o = world.create(name);
    o.transform().setLocalPosition({0.0f, 0.0f, 2.0f});
    drawn(o, art, -100);
    auto& fit = o.add<AutoStretchSprite>();
    fit.KeepAspectRatio = true;
    fit.ExecuteOnUpdate = true;
    return o;
}

} // namespace scenes
