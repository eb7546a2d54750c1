#include "runtime/PointerEdges.h"

namespace rt {

void PointerEdges::push(bool down, Vec2 position) {
    edges_[(first_ + count_) % kCapacity] = {.down = down, .position = position};
    ++count_;
}

PointerEdges::Edge PointerEdges::pop() {
    const Edge e = edges_[first_];
    first_ = (first_ + 1) % kCapacity;
    --count_;
    return e;
}

FrameInput PointerEdges::next(const FrameInput& raw) {
    const Vec2 before = lastPosition_;
    lastPosition_ = raw.pointerPosition;
    const bool both = raw.pointerWentDown && raw.pointerWentUp;
    if (count_ == 0 && !both) {
        held_ = raw.pointerHeld;
        return raw;
    }

    if (both) {
        // Edges alternate, so the held state on either side says how many there were.
        std::size_t edges = held_ == raw.pointerHeld ? 2 : 3;
        if (count_ + edges > kCapacity) {
            edges -= 2; // a whole tap goes; the edge that changes the state stays
        }
        bool down = !held_;
        for (std::size_t i = 0; i < edges; ++i) {
            // A finger that lifts and touches again within the frame was last seen held where it
            // was before it: its release is there, not at the new touch, so a chain's walk to the
            // release never crosses what the finger never did.
            push(down, i == 0 && !down ? before : raw.pointerPosition);
            down = !down;
        }
        held_ = raw.pointerHeld;
    } else if (raw.pointerWentDown || raw.pointerWentUp) {
        push(raw.pointerWentDown, raw.pointerPosition);
        held_ = raw.pointerWentDown;
    }

    FrameInput out = raw;
    out.pointerWentDown = false;
    out.pointerWentUp = false;
    out.pointerHeld = held_;
    if (count_ > 0) {
        const Edge e = pop();
        out.pointerWentDown = e.down;
        out.pointerWentUp = !e.down;
        out.pointerHeld = e.down;
        out.pointerPosition = e.position;
    }
    return out;
}

} // namespace rt
