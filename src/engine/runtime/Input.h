// Input as the game sees it in one frame: the primary pointer (left mouse button or the first
// touch) and the back key (Escape, or the platform's back button).
//
// Screen positions are in pixels with the origin at the bottom-left corner and y up, the same
// orientation as viewport points (0..1) and world space; backends convert from their own.
#pragma once

#include "runtime/Math.h"

namespace rt {

// What a backend reports for one frame. A press and a release may both arrive in one frame; the
// engine hands them to the game one a frame, in the order they happened (PointerEdges.h).
struct FrameInput {
    double seconds = 1.0 / 60.0;
    bool pointerWentDown = false;
    bool pointerWentUp = false;
    bool pointerHeld = false;
    Vec2 pointerPosition{};
    bool backKeyWentDown = false;

    friend bool operator==(const FrameInput&, const FrameInput&) = default;
};

class Input {
public:
    bool pointerWentDown() const { return state_.pointerWentDown; }
    bool pointerWentUp() const { return state_.pointerWentUp; }
    bool pointerHeld() const { return state_.pointerHeld; }
    Vec2 pointerPosition() const { return state_.pointerPosition; }
    Vec3 pointerPosition3() const {
        return {state_.pointerPosition.x, state_.pointerPosition.y, 0.0f};
    }
    bool backKeyWentDown() const { return state_.backKeyWentDown; }

    void set(const FrameInput& frame) { state_ = frame; }

private:
    FrameInput state_;
};

} // namespace rt
