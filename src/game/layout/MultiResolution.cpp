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
    percentScale = static_cast<float>(screen.width()) / baseRatio;
    const rt::Vec3 s = m_tranform->localScale();
    m_tranform->setLocalScale({s.x * percentScale, s.y * percentScale, 1.0f});
}
