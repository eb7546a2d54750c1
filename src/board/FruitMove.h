// The fall of a fruit toward its cell. Disabled while the fruit rests; enabling it starts the
// fall toward `pos`.
#pragma once

#include "runtime/Component.h"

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
};
