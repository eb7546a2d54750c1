/*
 * Describes the pieces the level map is made of as templates: a page, a level tile, a trail stone
 * and the picture at the game's end. Each public function pairs a name and a scale with a build
 * function, which adds the components and children to the object it is handed. The tile's build
 * does the most: it also wires its `Map` script to the child objects and pictures it creates. All
 * pieces take their sorting orders from one set of constants, so pieces from different templates
 * still layer correctly against each other.
 */
#include "scenes/MapTemplates.h"

#include "levelmap/Group.h"
#include "levelmap/Map.h"
#include "runtime/Animation.h"
#include "runtime/Collider.h"
#include "runtime/GameServices.h"
#include "runtime/Renderers.h"
#include "scenes/AssetNames.h"
#include "scenes/Builders.h"
#include "scenes/Clips.h"

#include <string>
#include <tuple>

namespace scenes {

namespace {

// Drawn in this order: page, the trail and the game's end, the glow of the current level, tile,
// stars strip, digits.
constexpr int kPageOrder = -10;
// The game end's burst shares this order, and its bear and stars use one more (-4), still under
// the glow at -1.
constexpr int kTrailOrder = -5;
// The stone: a 28 px page dot at half size, to fit the gaps between tiles.
constexpr float kStoneScale = 0.5f;
constexpr int kCurrentOrder = -1;
constexpr int kTileOrder = 0;
constexpr int kStarsOrder = 1;
constexpr int kDigitOrder = 2;
constexpr float kEaseMarkInset = 56.0f / 128.0f;

// The loops in `buildTile` run to the size of the script's arrays but index the asset tables, so
// the sizes must match or a loop would read past a table or leave pictures out.
static_assert(assets::kTileDigits.size() == std::tuple_size_v<decltype(Map::NumberSprite)>);
static_assert(assets::kTileBackground.size() == std::tuple_size_v<decltype(Map::backgroundSprite)>);
static_assert(assets::kTileStars.size() == std::tuple_size_v<decltype(Map::StartsSprite)>);

void buildPage(rt::SceneObject& o) {
    o.add<rt::SpriteRenderer>(sprite(assets::kMapPage)).setSortingOrder(kPageOrder);
    o.add<Group>();
}

// `map` is taken first and filled in as the children appear, so it must stay valid while more
// components are added to the same object.
void buildTile(rt::SceneObject& o) {
    rt::World& w = o.world();
    auto& map = o.add<Map>();
    o.add<rt::SpriteRenderer>(sprite(assets::kTileBackground[1])).setSortingOrder(kTileOrder);
    o.add<rt::BoxCollider2D>(rt::Vec2{kTileHitSide, kTileHitSide});
    auto& press = o.add<rt::Animation>();
    // The tile keeps still until it is pressed.
    press.playOnEnable = false;
    press.addClip(clips::buttonPress());
    press.addClip(clips::buttonCancel());

    // Its order is below the tile's, so only what reaches past the tile's picture shows. `Map`
    // keeps the pointer because the child starts inactive.
    auto& current = w.create("Current", &o);
    current.add<rt::SpriteRenderer>(sprite(assets::kTileCurrent)).setSortingOrder(kCurrentOrder);
    current.add<rt::Animation>().addClip(clips::currentPulse());
    current.setActive(false);
    map.Current = &current;

    auto& holder = w.create("Number", &o);
    holder.transform().setLocalPosition({0.0f, kTileNumberY, 0.0f});
    holder.transform().setLocalScale({kTileDigitHolderScale, kTileDigitHolderScale, 1.0f});
    // Undoes the holder's scale for the picture only: 0.45 x 2.22 = 1, while a slot offset of 0.56
    // still shrinks to about 0.25 units.
    const float back = 1.0f / kTileDigitHolderScale;
    // The slots get neither picture nor position here, only their scale and order.
    for (std::size_t i = 0; i < map.Number.size(); ++i) {
        auto& slot = w.create("Digit" + std::to_string(i), &holder);
        slot.transform().setLocalScale({back, back, 1.0f});
        map.Number[i] = &slot.add<rt::SpriteRenderer>();
        map.Number[i]->setSortingOrder(kDigitOrder);
    }

    auto& stars = w.create("Stars", &o);
    stars.transform().setLocalPosition({0.0f, kTileStarsY, 0.0f});
    map.Stars = &stars.add<rt::SpriteRenderer>(sprite(assets::kTileStars[0]));
    map.Stars->setSortingOrder(kStarsOrder);

    // The tile's top-left corner (the leaf has the other), 56 px from its middle each way.
    auto& ease = w.create("EaseMark", &o);
    ease.transform().setLocalPosition({-kEaseMarkInset, kEaseMarkInset, 0.0f});
    ease.add<rt::SpriteRenderer>(sprite(assets::kTileEaseMark)).setSortingOrder(kDigitOrder);
    ease.setActive(false);
    map.EaseMark = &ease;

    for (std::size_t i = 0; i < map.NumberSprite.size(); ++i) {
        map.NumberSprite[i] = sprite(assets::kTileDigits[i]);
    }
    for (std::size_t i = 0; i < map.backgroundSprite.size(); ++i) {
        map.backgroundSprite[i] = sprite(assets::kTileBackground[i]);
    }
    for (std::size_t i = 0; i < map.StartsSprite.size(); ++i) {
        map.StartsSprite[i] = sprite(assets::kTileStars[i]);
    }
}

void buildStone(rt::SceneObject& o) {
    o.add<rt::SpriteRenderer>(sprite(assets::kPageDot)).setSortingOrder(kTrailOrder);
}

void buildGameEnd(rt::SceneObject& o) {
    rt::World& w = o.world();
    auto& burst = w.create("Celebration", &o);
    burst.transform().setLocalScale({0.75f, 0.75f, 1.0f});
    burst.add<rt::SpriteRenderer>(sprite(assets::kCelebration)).setSortingOrder(kTrailOrder);
    auto& bear = w.create("Bear", &o);
    bear.transform().setLocalPosition({0.0f, -0.3f, 0.0f});
    bear.add<rt::SpriteRenderer>(sprite(assets::kHappyBear)).setSortingOrder(kTrailOrder + 1);
    // `i - 1` gives x = -0.62, 0 and 0.62, so the arc is centred on the piece.
    for (int i = 0; i < 3; ++i) {
        auto& star = w.create("Star", &o);
        // An arc over the bear's head, the middle star highest.
        star.transform().setLocalPosition(
            {0.62f * static_cast<float>(i - 1), i == 1 ? 1.12f : 0.98f, 0.0f});
        star.transform().setLocalScale({0.5f, 0.5f, 1.0f});
        star.add<rt::SpriteRenderer>(sprite(assets::kWinStar)).setSortingOrder(kTrailOrder + 1);
    }
}

} // namespace

rt::Template trailStoneTemplate() {
    return rt::Template{
        .name = "TrailStone", .scale = {kStoneScale, kStoneScale, 1.0f}, .build = buildStone};
}

rt::Template gameEndTemplate() {
    return rt::Template{.name = "GameEnd", .build = buildGameEnd};
}

// The scale sits on the root, so whatever is laid in the page's space shrinks with it; the stone
// and the game end therefore take no scale of their own.
rt::Template pageTemplate(float scale) {
    return rt::Template{.name = "Page",
                        .position = {0.0f, kMapPageY, kMapPageZ},
                        .scale = {scale, scale, 1.0f},
                        .build = buildPage};
}

rt::Template tileTemplate(float scale) {
    return rt::Template{.name = "Item", .scale = {scale, scale, 1.0f}, .build = buildTile};
}

} // namespace scenes
