#include "levelmap/GroupMap.h"

#include "levelmap/GroupMoveControl.h"
#include "runtime/SceneObject.h"
#include "session/Context.h"

#include <cmath>

namespace {

// Within this distance of its target the strip snaps there; with speed 15 it is one step, so a
// slide never overshoots.
constexpr double kSnapDistance = 0.15;

} // namespace

void GroupMap::onFirstFrame() {
    m_tranform = &transform();
}

void GroupMap::Moveto(float x, float speed) {
    if (m_tranform == nullptr) {
        m_tranform = &transform();
    }
    X = x;
    startSequence(_MoveTo(x, speed));
}

rt::Sequence GroupMap::_MoveTo(float x, float speed) {
    game::context().mapMoving = true;
    for (;;) {
        rt::Vec3 p = m_tranform->localPosition();
        if (std::abs(static_cast<double>(x) - static_cast<double>(p.x)) <= kSnapDistance) {
            m_tranform->setLocalPosition({x, p.y, p.z});
            game::context().mapMoving = false;
            co_return;
        }
        const float step = speed * dpf;
        p.x += p.x > x ? -step : step;
        m_tranform->setLocalPosition(p);
        co_await rt::nextFrame();
    }
}
