/*
 * Measures the camera's view in world units and the sprite's size, and sets the object's local
 * scale from the two. The previous scale stays when there is no renderer, screen height or sprite
 * size to work with.
 */
#include "layout/AutoStretchSprite.h"

#include "runtime/Camera.h"
#include "runtime/GameServices.h"
#include "runtime/Renderers.h"

void AutoStretchSprite::onCreate() {
    Resize(KeepAspectRatio);
}

void AutoStretchSprite::onFixedStep() {
    if (ExecuteOnUpdate) {
        Resize(KeepAspectRatio);
    }
}

void AutoStretchSprite::Resize(bool keepAspect) {
    const rt::SpriteRenderer* renderer = object().get<rt::SpriteRenderer>();
    const rt::Screen& screen = rt::services::screen();
    // Nothing to fit without a picture or a screen.
    if (renderer == nullptr || screen.height() <= 0) {
        return;
    }
    const rt::Vec2 size = renderer->bounds();
    // Both sizes are divisors below.
    if (size.x <= 0.0f || size.y <= 0.0f) {
        return;
    }
    // The orthographic size is half the view's height. At size 5 on a 1080 x 1920 screen, the view
    // is 10 high and 10 / 1920 * 1080 = 5.625 wide.
    const float hw = 2.0f * rt::services::camera().orthographicSize();
    const float ww = hw / static_cast<float>(screen.height()) * static_cast<float>(screen.width());
    const float sx = ww / size.x;
    const float sy = hw / size.y;
    rt::Vec2 scale{sx, sy};
    if (keepAspect) {
        scale = sx > sy ? rt::Vec2{sx, sx * size.y / size.x} : rt::Vec2{sy * size.x / size.y, sy};
    }
    object().transform().setLocalScale({scale.x, scale.y, 1.0f});
}
