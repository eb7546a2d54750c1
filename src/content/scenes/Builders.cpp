/*
 * Shared steps for building scene objects: sprite() looks art up in the sprite service, drawn()
 * hangs it on an object as a renderer, and picture() creates and places the object before using
 * drawn().
 */
#include "scenes/Builders.h"

#include "runtime/GameServices.h"
#include "runtime/Renderers.h"
#include "runtime/Sprite.h"
#include "runtime/Widgets.h"
#include "runtime/World.h"

namespace scenes {

const rt::Sprite* sprite(assets::Name name) {
    return rt::services::sprites().get(name);
}

rt::SpriteRenderer& drawn(rt::SceneObject& o, assets::Name art, int order) {
    auto& r = o.add<rt::SpriteRenderer>(sprite(art));
    r.setSortingOrder(order);
    return r;
}

rt::SceneObject& picture(rt::World& w, const char* name, assets::Name art, rt::Vec3 at, int order,
                         rt::SceneObject* parent) {
    auto& o = w.create(name, parent);
    o.transform().setLocalPosition(at);
    drawn(o, art, order);
    return o;
}

// The position goes into the object's transform; the rectangle component itself gets only the
// anchor and the size.
rt::WidgetRect& widgetRect(rt::SceneObject& o, rt::Vec2 anchor, rt::Vec2 position, rt::Vec2 size) {
    auto& r = o.add<rt::WidgetRect>();
    r.anchor = anchor;
    r.size = size;
    o.transform().setLocalPosition({position.x, position.y, 0.0f});
    return r;
}

} // namespace scenes
