#include "levelmap/MapTrail.h"

#include "runtime/Renderers.h"
#include "runtime/SceneObject.h"
#include "runtime/World.h"

#include <cmath>

namespace map_trail {

namespace {

void stone(const Page& page, rt::Vec2 at, bool walked) {
    rt::SceneObject& o = page.page->world().instantiate(*page.stone);
    o.setParent(page.page, false);
    o.transform().setLocalPosition({at.x, at.y, 0.0f});
    if (auto* sprite = o.get<rt::SpriteRenderer>()) {
        sprite->setColor(walked ? WALKED : AHEAD);
    }
}

rt::Vec2 tileAt(const Page& page, std::int32_t i) {
    return {page.firstTile.x + page.columnSpace * static_cast<float>(i % page.columns),
            page.firstTile.y - page.rowSpace * static_cast<float>(i / page.columns)};
}

} // namespace

std::int32_t lay(const Page& page, std::int32_t highestOpen) {
    if (page.page == nullptr || page.stone == nullptr || page.columns < 1) {
        return 0;
    }
    std::int32_t laid = 0;
    for (std::int32_t i = 0; i + 1 < page.levels; ++i) {
        // The step from this tile to the next is walked once the next level is open.
        const bool walked = page.firstLevel + i + 1 <= highestOpen;
        const rt::Vec2 from = tileAt(page, i);
        const rt::Vec2 to = tileAt(page, i + 1);
        if ((i + 1) % page.columns != 0) {
            stone(page, {(from.x + to.x) * 0.5f, from.y}, walked);
            ++laid;
            continue;
        }
        // The end of a row: back along the gap under it, to above the next row's first tile.
        const float y = from.y - page.rowSpace * 0.5f;
        const auto steps = static_cast<std::int32_t>(std::lround((from.x - to.x) / STONE_SPACING));
        for (std::int32_t s = 0; s <= steps; ++s) {
            const float t = steps > 0 ? static_cast<float>(s) / static_cast<float>(steps) : 0.0f;
            stone(page, {from.x + (to.x - from.x) * t, y}, walked);
            ++laid;
        }
    }
    return laid;
}

} // namespace map_trail
