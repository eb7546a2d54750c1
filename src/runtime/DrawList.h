// The draw list: everything a frame shows, in drawing order, for a backend to put on screen.
// World sprites come first (sorted by their SortKey), then widgets in canvas and hierarchy
// order, then the overlay. The list is rebuilt every frame into the same storage.
#pragma once

#include "runtime/Math.h"
#include "runtime/Renderers.h"
#include "runtime/Sprite.h"
#include "runtime/Widgets.h"

#include <vector>

namespace rt {

enum class DrawKind { Sprite, Image, Text, Overlay };

struct DrawItem {
    DrawKind kind = DrawKind::Sprite;
    const Sprite* sprite = nullptr; // Sprite, Image, Overlay (may be null: a plain rectangle)
    const Text* text = nullptr;     // Text
    Color color{};
    // Sprites: world placement.
    Vec3 position{};
    float rotation = 0.0f; // degrees about z
    Vec2 scale{1.0f, 1.0f};
    bool flipX = false;
    SortKey key{};
    // Widgets and overlay: screen pixels, origin top-left.
    Rect rect{};
    float fill = 1.0f;
    FillMethod fillMethod = FillMethod::None;
    float textPixels = 0.0f; // Text: font size in pixels
};

class DrawList {
public:
    DrawList() { items_.reserve(1024); }
    void clear() { items_.clear(); }
    void add(const DrawItem& item) { items_.push_back(item); }
    std::vector<DrawItem>& items() { return items_; }
    const std::vector<DrawItem>& items() const { return items_; }

private:
    std::vector<DrawItem> items_;
};

} // namespace rt
