// The pointer's path between two frames. The pointer is sampled once a frame, so on a slow
// device a quick drag jumps over fruits from one sample to the next; walking the straight path
// between the samples meets every fruit it crossed, in order, with the rule a sample on it would
// meet, and the same drag builds the same chain at any frame rate.
#include "board/FruitSpawner.h"
#include "chain/ChainController.h"
#include "runtime/Camera.h"
#include "runtime/Collider.h"
#include "runtime/GameServices.h"
#include "runtime/Input.h"
#include "session/Context.h"

#include <algorithm>
#include <cmath>

namespace {

// Steps of a quarter cell miss only a path that grazes a fruit's edge, as a sample would.
constexpr float kStepsPerCell = 4.0f;
// Bounds the work of one frame whatever the jump (a path across the whole screen takes ~70).
constexpr int kMaxSteps = 128;

} // namespace

rt::Vec2 ChainController::pointerWorld() {
    return rt::services::camera().screenToWorld(rt::services::input().pointerPosition3()).xy();
}

float ChainController::pathStep() const {
    float cell = std::min(FruitSpawner::kColumnSpacing, FruitSpawner::kRowSpacing);
    if (game::context().parts.board != nullptr &&
        game::context().parts.board->fruitParent != nullptr) {
        const rt::Vec3 s = game::context().parts.board->fruitParent->transform().lossyScale();
        cell *= std::min(std::abs(s.x), std::abs(s.y));
    }
    return cell / kStepsPerCell;
}

int ChainController::walkPath(rt::Vec2 from, rt::Vec2 to) {
    const rt::Vec2 path = to - from;
    const float length = path.length();
    const float step = pathStep();
    if (!(length > 0.0f) || !(step > 0.0f)) {
        return 0;
    }
    const int steps =
        static_cast<int>(std::clamp(std::ceil(length / step), 1.0f, static_cast<float>(kMaxSteps)));
    rt::Physics2D& physics = rt::services::physics();
    auto objectAt = [&](rt::Vec2 p) -> rt::SceneObject* {
        rt::Collider2D* hit = physics.overlapPoint(p);
        return hit != nullptr ? &hit->object() : nullptr;
    };
    rt::SceneObject* current = objectAt(from);
    int entered = 0;
    for (int i = 1; i <= steps; ++i) {
        // The last point is the sample itself, so the path ends where a sample would.
        const rt::Vec2 p = i == steps ? to : from + path * (static_cast<float>(i) / steps);
        rt::SceneObject* o = objectAt(p);
        if (o != current) {
            touchWhileHeld(o);
            current = o;
            ++entered;
        }
    }
    return entered;
}
