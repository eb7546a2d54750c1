/*
 * Fades a full-screen texture by moving its opacity on each overlay pass, in the direction last
 * set by BeginFade or by a scene opening.
 */
#include "ui/Fading.h"

#include "runtime/Engine.h"

#include <algorithm>

float Fading::BeginFade(std::int32_t direction) {
    fadeDir = direction;
    return fadeSpeed;
}

void Fading::onSceneOpened() {
    fadeDir = -1;
}

void Fading::onOverlay() {
    auto& engine = rt::engine();
    // At fadeSpeed 0.5 and direction -1, a 0.1 s frame lowers alpha by 0.05.
    alpha += static_cast<float>(fadeDir) * fadeSpeed * engine.time().deltaTime();
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    auto& overlay = engine.overlay();
    rt::Color colour = overlay.color();
    colour.a = alpha;
    overlay.setColor(colour);
    overlay.setDepth(drawDept);
    if (fadeOutTexture != nullptr) {
        overlay.drawTexture({0.0f, 0.0f, static_cast<float>(engine.screen().width()),
                             static_cast<float>(engine.screen().height())},
                            fadeOutTexture);
    }
}
