// Sprites and sorting layers.
//
// A sprite is a named region of an atlas page with its size in world units at scale 1 (its
// bounds). The library is filled by the backend from the atlas manifest; asking for a name it
// does not hold logs one line and answers a placeholder, so a missing picture never stops the
// game. Headless runs without an atlas use placeholders of the sizes the scenes give.
#pragma once

#include "runtime/Math.h"

#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

struct Sprite {
    std::string name;
    Vec2 size{1.0f, 1.0f};
    Vec2 pivot{0.5f, 0.5f};
    int page = -1; // atlas page; -1: nothing loaded, drawn as a flat placeholder
    Rect region{}; // pixels within the page
};

class SpriteLibrary {
public:
    SpriteLibrary();
    const Sprite& add(Sprite sprite);
    const Sprite* find(std::string_view name) const;
    // The named sprite, or a placeholder (and one log line per missing name).
    const Sprite* get(std::string_view name);
    std::size_t size() const { return sprites_.size(); }
    // How many sprites each atlas page holds, for pages 0 .. pages - 1.
    std::vector<int> spritesPerPage(std::size_t pages) const;

private:
    std::deque<Sprite> sprites_; // stable addresses: renderers keep pointers
    std::map<std::string, Sprite*, std::less<>> byName_;
};

// Sorting layers in drawing order: a renderer on a later layer is drawn over one on an earlier.
class SortingLayers {
public:
    SortingLayers();
    void define(std::vector<std::string> namesBackToFront);
    // Unknown names are logged and answer the "Default" layer.
    int id(std::string_view name) const;
    const std::string& name(int id) const;
    int defaultId() const { return defaultId_; }

private:
    std::vector<std::string> names_;
    int defaultId_ = 0;
};

} // namespace rt
