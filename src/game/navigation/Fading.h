// A picture over the whole screen, on the overlay, whose opacity moves by `fadeSpeed` per second
// in the direction last asked for: a scene carrying it opens covered and uncovers.
#pragma once

#include "runtime/Component.h"

#include <cstdint>

namespace rt {
struct Sprite;
}

class Fading : public rt::Component {
public:
    // Set by the scene.
    const rt::Sprite* fadeOutTexture = nullptr;
    float fadeSpeed = 0.5f;

    // +1 covers the screen again, -1 uncovers it; answers the time the caller should wait.
    float BeginFade(std::int32_t direction);

protected:
    void onOverlay() override;
    void onSceneOpened() override;

private:
    // Lower depths are drawn in front: this one covers every other overlay picture.
    std::int32_t drawDept = -1000;
    float alpha = 1.0f;
    std::int32_t fadeDir = -1;
};
