/*
 * Multiplies the object's scale by a factor taken from the screen's shape, and can pull it towards
 * the bottom edge. The factor builds on the current scale, so a second run would compound it.
 */
#include "layout/MultiResolution.h"

#include "runtime/Camera.h"
#include "runtime/GameServices.h"

void MultiResolution::onFirstFrame() {
    m_tranform = &object().transform();
    setScale();
}

void MultiResolution::setScale() {
    const rt::Screen& screen = rt::services::screen();
    if (screen.height() <= 0) {
        return;
    }
    baseRatio = BASE_WIDTH / BASE_HEIGHT * static_cast<float>(screen.height());
    // At 1080 x 2340, baseRatio is 0.5625 * 2340 = 1316.25 and the factor about 0.82.
    percentScale = static_cast<float>(screen.width()) / baseRatio;
    const rt::Vec3 s = m_tranform->localScale();
    m_tranform->setLocalScale({s.x * percentScale, s.y * percentScale, 1.0f});
    if (keepsBottomWhenNarrower && percentScale < 1.0f) {
        const rt::Camera& camera = rt::services::camera();
        const float bottom = camera.position().y - camera.orthographicSize();
        const rt::Vec3 at = m_tranform->localPosition();
        // With the bottom at -5, an object at -3 and a factor of 0.82, the distance of 2 becomes
        // 1.64 and the object moves to -3.36.
        m_tranform->setLocalPosition({at.x, bottom + (at.y - bottom) * percentScale, at.z});
    }
}
