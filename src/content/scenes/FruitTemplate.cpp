/*
 * Supplies the templates for a fruit and for a chain line segment, and fills the spawner's picture
 * arrays. A fruit is one object with a collider, scripts and a landing animation, plus two
 * children that hold its plain and highlight renderers; the Fruit script reaches these parts
 * through pointers set while building. Both renderers are built without a sprite, so the template
 * is the same for every kind.
 */
#include "scenes/FruitTemplate.h"

#include "board/Fruit.h"
#include "board/FruitMove.h"
#include "board/FruitSpawner.h"
#include "runtime/Animation.h"
#include "runtime/Collider.h"
#include "runtime/GameServices.h"
#include "runtime/Renderers.h"
#include "scenes/AssetNames.h"
#include "scenes/Clips.h"

#include <cstddef>

namespace scenes {

namespace {

// The highlight is drawn over the plain fruit.
constexpr int kRenderOrder = 1;
constexpr int kSelectedOrder = 2;
// Segments are drawn over the fruits and their highlights, every outline before any band.
constexpr int kLineOutlineOrder = 3;
constexpr int kLineOrder = 4;

void buildFruit(rt::SceneObject& o) {
    rt::World& w = o.world();
    o.setTag(Fruit::FRUIT_TAG);
    o.add<rt::CircleCollider2D>(kFruitRadius);

    auto& fruit = o.add<Fruit>();
    // The two scripts point at each other, and the mover starts disabled, so it does not run on a
    // new fruit until something enables it.
    auto& move = o.add<FruitMove>();
    move.f = &fruit;
    move.setEnabled(false);
    fruit.Move = &move;

    // Played on landing only, not when the fruit first appears.
    auto& landing = o.add<rt::Animation>();
    landing.addClip(clips::fruitLanded());
    landing.playOnEnable = false;
    fruit.RenderAnimation = &landing;

    // The landing clip finds this child by the name "render"; renaming it here alone would leave
    // the squash without its target.
    auto& render = w.create("render", &o);
    fruit.RenderSprite = &render.add<rt::SpriteRenderer>();
    fruit.RenderSprite->setSortingOrder(kRenderOrder);

    auto& selected = w.create("Selected", &o);
    fruit.SelectSprite = &selected.add<rt::SpriteRenderer>();
    fruit.SelectSprite->setSortingOrder(kSelectedOrder);
    selected.add<rt::Animation>().addClip(clips::fruitSelected());
    // Inactive from the start, so neither the highlight nor its looping pulse shows on a new
    // fruit.
    selected.setActive(false);
}

void buildLine(rt::SceneObject& o) {
    o.add<rt::SpriteRenderer>(rt::services::sprites().get(assets::kChainLineOutline))
        .setSortingOrder(kLineOutlineOrder);
    // The band is a child of the outline, so placing, turning or stretching the segment carries
    // both.
    auto& band = o.world().create("Band", &o);
    band.add<rt::SpriteRenderer>(rt::services::sprites().get(assets::kChainLine))
        .setSortingOrder(kLineOrder);
}

} // namespace

rt::Template lineTemplate() {
    return rt::Template{.name = "Line", .build = buildLine};
}

rt::Template fruitTemplate() {
    return rt::Template{.name = "Fruit", .build = buildFruit};
}

void setFruitSprites(FruitSpawner& spawner) {
    // One loop fills both spawner arrays, so both asset lists must have exactly one entry per
    // kind.
    static_assert(assets::kFruit.size() == FruitSpawner::KINDS);
    static_assert(assets::kFruitHold.size() == FruitSpawner::KINDS);
    auto& sprites = rt::services::sprites();
    for (std::size_t i = 0; i < assets::kFruit.size(); ++i) {
        spawner.pictures[i] = sprites.get(assets::kFruit[i]);
        spawner.highlightPictures[i] = sprites.get(assets::kFruitHold[i]);
    }
}

} // namespace scenes
