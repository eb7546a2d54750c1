/*
 * Adds a ChapterLook to an existing backdrop object and hands it the sprites it works on: one body
 * and a fixed set of stars. The backdrop needs its sprite renderer first, because the look stores
 * a pointer to it.
 */
#include "scenes/ChapterSky.h"

#include "runtime/GameServices.h"
#include "runtime/Renderers.h"
#include "scenes/AssetNames.h"

#include <string>

namespace scenes {

namespace {

constexpr float kPixelsPerUnit = 128.0f;
// Just over the backdrop, under everything else.
constexpr int kSkyOrder = -99;
// The stars are the sparkle picture, small.
constexpr float kStarScale = 0.2f;

// Moves the origin to the middle of the screen and flips y: {360, 640} gives {0, 0}, and {300, 62}
// gives about {-0.47, 4.52}.
rt::Vec2 worldAt(rt::Vec2 design) {
    return {(design.x - 360.0f) / kPixelsPerUnit, (640.0f - design.y) / kPixelsPerUnit};
}

rt::SpriteRenderer& skyPicture(rt::World& w, const char* name, assets::Name art, rt::Vec2 at) {
    auto& o = w.create(name);
    o.transform().setLocalPosition({at.x, at.y, 1.5f});
    auto& r = o.add<rt::SpriteRenderer>(rt::services::sprites().get(art));
    r.setSortingOrder(kSkyOrder);
    return r;
}

} // namespace

ChapterLook& addChapterSky(rt::World& world, rt::SceneObject& backdrop, ChapterLook::Source source,
                           const SkySpots& spots) {
    auto& look = backdrop.add<ChapterLook>();
    look.source = source;
    look.Backdrop = backdrop.get<rt::SpriteRenderer>();
    look.BodyAt = worldAt(spots.body);
    look.Body = &skyPicture(world, "SkyBody", assets::kSkyDisc, look.BodyAt);
    for (std::size_t i = 0; i < look.Stars.size(); ++i) {
        auto& star = skyPicture(world, "SkyStar", assets::kSpark, worldAt(spots.stars[i]));
        star.transform().setLocalScale({kStarScale, kStarScale, 1.0f});
        // Alpha 0 and an inactive object both hide a new star, so showing one takes activation as
        // well as a higher alpha.
        star.setColor({0.9f, 0.95f, 1.0f, 0.0f});
        star.object().setActive(false);
        look.Stars[i] = &star;
    }
    return look;
}

} // namespace scenes
