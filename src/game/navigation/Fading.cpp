/*
 * Keeps one opacity that each overlay pass moves, clamps and draws; a caller or a newly opened
 * scene changes only the direction.
 */
#include "navigation/Fading.h"

#include "runtime/Camera.h"
#include "runtime/GameServices.h"
#include "runtime/Overlay.h"
#include "runtime/Time.h"

#include <algorithm>

float Fading::BeginFade(std::int32_t direction) {
    fadeDir = direction;
    return fadeSpeed;
}

void Fading::onSceneOpened() {
    fadeDir = -1;
}

void Fading::onOverlay() {
    alpha += static_cast<float>(fadeDir) * fadeSpeed * rt::services::time().deltaTime();
    // The direction is never set back to zero, so the clamp is what holds a finished fade at 0 or
    // 1.
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    auto& overlay = rt::services::overlay();
    rt::Color colour = overlay.color();
    colour.a = alpha;
    overlay.setColor(colour);
    overlay.setDepth(drawDept);
    if (fadeOutTexture != nullptr) {
        overlay.drawTexture({0.0f, 0.0f, static_cast<float>(rt::services::screen().width()),
                             static_cast<float>(rt::services::screen().height())},
                            fadeOutTexture);
    }
}
