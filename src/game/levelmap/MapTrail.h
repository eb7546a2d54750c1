// The trail of stepping stones through a map page's tiles, in level order: a stone in the gap
// between neighbours of a row, and a line of stones in the gap under a row from its last tile
// back to the first tile of the next. A stone up to an open level is bright (the way walked), the
// rest pale (the way ahead). The stones are children of the page, laid once when the map is built.
#pragma once

#include "runtime/Math.h"

#include <cstdint>

namespace rt {
class SceneObject;
struct Template;
} // namespace rt

namespace map_trail {

inline constexpr rt::Color WALKED{1.0f, 0.62f, 0.16f, 1.0f};
inline constexpr rt::Color AHEAD{1.0f, 0.97f, 0.86f, 0.75f};
// Between the stones of a row-to-row line, in page units.
inline constexpr float STONE_SPACING = 0.32f;

struct Page {
    rt::SceneObject* page = nullptr;
    const rt::Template* stone = nullptr;
    std::int32_t firstLevel = 1; // the level of the page's first tile
    std::int32_t levels = 0;     // tiles on the page
    // The grid of tiles in the page's space: the first tile's centre, then columns to the right
    // and rows downwards.
    std::int32_t columns = 4;
    rt::Vec2 firstTile{};
    float columnSpace = 1.28f;
    float rowSpace = 1.45f;
};

// Lays the stones; levels up to `highestOpen` are the way walked. Answers how many were laid.
std::int32_t lay(const Page& page, std::int32_t highestOpen);

} // namespace map_trail
