// The small builders the scenes share: a built sprite by its asset name, a sprite drawn on an
// object, a world picture, and a widget's rectangle.
#pragma once

#include "runtime/Math.h"
#include "scenes/AssetNames.h"

namespace rt {
class SceneObject;
class SpriteRenderer;
class WidgetRect;
class World;
struct Sprite;
} // namespace rt

namespace scenes {

const rt::Sprite* sprite(assets::Name name);
// The object draws the picture at `order` within the default layer (fruits are at 0).
rt::SpriteRenderer& drawn(rt::SceneObject& o, assets::Name art, int order);
// A world picture at a local position under `parent` (none: a root of the scene).
rt::SceneObject& picture(rt::World& w, const char* name, assets::Name art, rt::Vec3 at, int order,
                         rt::SceneObject* parent = nullptr);
// The object's widget rectangle: its anchor in the parent's rectangle, its position from that
// anchor and its size, in canvas units.
rt::WidgetRect& widgetRect(rt::SceneObject& o, rt::Vec2 anchor, rt::Vec2 position, rt::Vec2 size);

} // namespace scenes
