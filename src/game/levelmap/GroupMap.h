// The page strip's mover: slides the strip along its local x to a target, a fixed distance per
// frame, and snaps it there once it is within one step. The slide counts frames, not seconds.
#pragma once

#include "runtime/Component.h"
#include "runtime/Sequence.h"

namespace rt {
class Transform;
}

class GroupMap : public rt::Component {
public:
    // Distance moved per frame for each unit of speed.
    static constexpr float dpf = 0.01f;

    // Records the target and starts the slide; its first step runs inside this call.
    void Moveto(float x, float speed);

protected:
    void onFirstFrame() override;

private:
    rt::Sequence _MoveTo(float x, float speed);

    rt::Transform* m_tranform = nullptr;
    // The target x of the last slide asked for.
    float X = 0.0f;
};
