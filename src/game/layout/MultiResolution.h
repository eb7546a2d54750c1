// Scales its object by how wide the screen is against a 9:16 screen of the same height, once, on
// its first frame: 1 at 720 x 1280 or 1080 x 1920, about 0.82 at 1080 x 2340.
#pragma once

#include "runtime/Component.h"

namespace rt {
class Transform;
}

class MultiResolution : public rt::Component {
public:
    // The width a 720:1280 screen of the current height would have, in pixels.
    float baseRatio = 0.0f;
    float percentScale = 0.0f;
    // On a screen narrower than 9:16 (a tall phone), the holder also moves towards the screen's
    // bottom edge as it shrinks, keeping its 9:16 distance from that edge in proportion: the
    // room the shape adds goes above it instead of under it.
    bool keepsBottomWhenNarrower = false;

protected:
    void onFirstFrame() override;

private:
    void setScale();

    rt::Transform* m_tranform = nullptr;
    static constexpr float BASE_WIDTH = 720.0f;
    static constexpr float BASE_HEIGHT = 1280.0f;
};
