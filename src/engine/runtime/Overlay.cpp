/*
 * Queues overlay pictures with the colour and depth then current, and resets both each frame.
 */
#include "runtime/Overlay.h"

namespace rt {

void Overlay::drawTexture(Rect pixels, const Sprite* texture) {
    items_.push_back({pixels, texture, color_, depth_, static_cast<std::uint32_t>(items_.size())});
}

void Overlay::beginFrame() {
    items_.clear();
    color_ = Color{};
    depth_ = 0;
}

} // namespace rt
