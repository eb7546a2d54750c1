/*
 * Maps points between screen pixels, viewport fractions and world units for a camera without
 * rotation. The three point conversions share one scale, pixelsPerUnit(), and measure from the
 * middle of the screen.
 */
#include "runtime/Camera.h"

#include <algorithm>

namespace rt {

void Screen::setSize(int width, int height) {
    // A minimised window reports zero; keep the math finite.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

void Screen::setPixelsPerPoint(float k) {
    // Zero, negative and NaN values all fall back to 1.
    pixelsPerPoint_ = k > 0.0f ? k : 1.0f;
}

Vec2 Camera::viewSize() const {
    const float h = 2.0f * size_;
    return {h * static_cast<float>(screen_.width()) / static_cast<float>(screen_.height()), h};
}

// Height alone sets the scale: 1280 pixels over a 10 unit view give 128. The size must not be
// zero.
float Camera::pixelsPerUnit() const {
    return static_cast<float>(screen_.height()) / (2.0f * size_);
}

Vec3 Camera::screenToWorld(Vec3 screen) const {
    const float ppu = pixelsPerUnit();
    return {position_.x + (screen.x - 0.5f * static_cast<float>(screen_.width())) / ppu,
            position_.y + (screen.y - 0.5f * static_cast<float>(screen_.height())) / ppu,
            position_.z + screen.z};
}

Vec3 Camera::viewportToWorld(Vec3 viewport) const {
    return screenToWorld({viewport.x * static_cast<float>(screen_.width()),
                          viewport.y * static_cast<float>(screen_.height()), viewport.z});
}

Vec3 Camera::worldToScreen(Vec3 world) const {
    const float ppu = pixelsPerUnit();
    // Undoes screenToWorld() step by step; change both together.
    return {(world.x - position_.x) * ppu + 0.5f * static_cast<float>(screen_.width()),
            (world.y - position_.y) * ppu + 0.5f * static_cast<float>(screen_.height()),
            world.z - position_.z};
}

} // namespace rt
