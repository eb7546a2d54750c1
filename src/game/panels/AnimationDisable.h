// Switches an animation component off when its own animation calls Disable through an event, so
// that enabling it again plays the clip afresh.
#pragma once

#include "runtime/Component.h"

namespace rt {
class Animation;
}

class AnimationDisable : public rt::Component {
public:
    rt::Animation* anim = nullptr;

    void Disable();
};
