// A clip rectangle for a group of sprites: the sprites of the object that holds it, and of every
// object under it, are drawn only inside its area. A board keeps its fruits inside their tray
// this way while the fruits waiting to fall in sit above it.
//
// The area is in the holder's own units and follows its world position and scale (not its
// rotation). The nearest holder up the hierarchy wins; widgets and the overlay are never
// clipped. At most DrawList::kMaxClips holders are honoured in a frame; the others' sprites are
// drawn unclipped.
#pragma once

#include "runtime/Component.h"
#include "runtime/Math.h"
#include "runtime/Registry.h"

namespace rt {

class SpriteClip : public Component {
public:
    SpriteClip() = default;
    explicit SpriteClip(Rect area) : area(area) {}

    // x, y: the bottom-left corner.
    Rect area{};

    // The area in world units, as the holder is placed now.
    Rect worldArea() const;

    std::size_t registryIndex_ = Registry<SpriteClip>::kNone;

protected:
    void onEnable() override;
    void onDisable() override;
};

} // namespace rt
