/*
 * Creates an object whose sprite sorts at -100, beneath the default order 0, with a stretch
 * component set to keep the picture's proportions and to run on every update.
 */
#include "scenes/Backdrop.h"

#include "runtime/GameServices.h"
#include "runtime/Renderers.h"
#include "runtime/Sprite.h"
#include "screen/AutoStretchSprite.h"

namespace scenes {

rt::SceneObject& addBackdrop(rt::World& world, const char* name, assets::Name art) {
    auto& o = world.create(name);
    o.transform().setLocalPosition({0.0f, 0.0f, 2.0f});
    o.add<rt::SpriteRenderer>(rt::services::sprites().get(art)).setSortingOrder(-100);
    auto& fit = o.add<AutoStretchSprite>();
    fit.KeepAspectRatio = true;
    fit.ExecuteOnUpdate = true;
    return o;
}

} // namespace scenes
