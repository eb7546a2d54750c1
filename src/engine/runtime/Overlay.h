// The immediate-mode overlay: components draw into it from their onOverlay hook, once per frame,
// with a current colour and depth, as rectangles in screen pixels (origin top-left). Overlay
// pictures cover the world and every widget; a lower depth is drawn over a higher one.
#pragma once

#include "runtime/Math.h"
#include "runtime/Sprite.h"

#include <cstdint>
#include <vector>

namespace rt {

class Overlay {
public:
    struct Item {
        Rect rect;
        const Sprite* texture;
        Color color;
        int depth;
        std::uint32_t order;
    };

    Overlay() { items_.reserve(16); }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    int depth() const { return depth_; }
    void setDepth(int d) { depth_ = d; }
    void drawTexture(Rect pixels, const Sprite* texture);

    // Engine side: a fresh list each frame.
    void beginFrame();
    const std::vector<Item>& items() const { return items_; }

private:
    std::vector<Item> items_;
    Color color_{};
    int depth_ = 0;
};

} // namespace rt
