#include "runtime/SpriteClip.h"

#include "runtime/Engine.h"

#include <algorithm>
#include <cmath>

namespace rt {

Rect SpriteClip::worldArea() const {
    const Transform& t = transform();
    const Vec3 origin = t.position();
    const Vec3 s = t.lossyScale();
    // A mirrored holder turns its area over: take the corners either way round.
    const float x0 = origin.x + area.x * s.x;
    const float x1 = origin.x + (area.x + area.w) * s.x;
    const float y0 = origin.y + area.y * s.y;
    const float y1 = origin.y + (area.y + area.h) * s.y;
    return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

void SpriteClip::onEnable() {
    engine().spriteClips().add(this, registryIndex_);
}

void SpriteClip::onDisable() {
    engine().spriteClips().remove(registryIndex_);
}

} // namespace rt
