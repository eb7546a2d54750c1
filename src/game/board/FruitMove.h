// The fall of a fruit toward its cell. Disabled while the fruit rests; enabling it starts the
// fall toward `pos`, and the landing switches it off again.
#pragma once

#include "runtime/Component.h"

namespace rt {
class Transform;
} // namespace rt

class Fruit;

class FruitMove : public rt::Component {
public:
    // Target local height of the fall.
    float pos = 0.0f;
    // Units per second.
    float speed = 7.5f;
    rt::Transform* m_Transform = nullptr;
    FruitMove* me = nullptr;
    // The fruit it moves; set by the template.
    Fruit* f = nullptr;
    // The one fruit of a refill whose landing releases the board.
    bool FLAG = false;

    // Closer than this to the target, the fruit lands on the next frame.
    static constexpr float LANDING_DISTANCE = 0.1f;

    // One frame of the fall toward height `y`.
    void MoveToY(float y);

protected:
    void onFirstFrame() override;
    void onFrame() override;
};
