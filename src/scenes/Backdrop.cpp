#include "scenes/Backdrop.h"

#include "runtime/Engine.h"

#include <algorithm>

namespace scenes {

rt::SceneObject& addBackdrop(rt::World& world, const char* name, assets::Name art) {
    auto& o = world.create(name);
    o.transform().setLocalPosition({0.0f, 0.0f, 2.0f});
    auto& renderer = o.add<rt::SpriteRenderer>(rt::engine().sprites().get(art));
    renderer.setSortingOrder(-100);
    const rt::Vec2 view = rt::engine().camera().viewSize();
    const rt::Vec2 b = renderer.bounds();
    const float cover = std::max(view.x / std::max(b.x, 0.01f), view.y / std::max(b.y, 0.01f));
    o.transform().setLocalScale({cover, cover, 1.0f});
    return o;
}

} // namespace scenes
