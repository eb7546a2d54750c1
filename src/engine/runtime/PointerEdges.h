// One pointer edge per frame. A backend samples once a frame, so a quick tap (a touchpad tap, a
// short touch, `xdotool click`) can bring its press and its release in the same frame; scripts
// that read "went down, else went up" would then see only the press and the tap would be lost.
//
// What runs when: the engine passes each frame's backend input through next() before anything
// reads it. A frame with at most one edge and nothing carried passes unchanged. Otherwise the
// edges are put in the order they happened and delivered one a frame, each with the position
// and held state it had; the later ones wait for the next frames. The order follows from the
// held state before and after: not held on both sides is press then release, held on both
// sides is release then a new press (and a change of state means three edges: a tap and a half).
// A frame brings one position, the last: a release that comes first carries the position of the
// frame before, the last one the finger was seen held at.
//
// What it owns: a few waiting edges in a fixed array, no heap. Frame durations and the back key
// are never delayed. Replays record the backend's input, before this, so playback splits the
// same way.
#pragma once

#include "runtime/Input.h"

#include <array>
#include <cstddef>

namespace rt {

class PointerEdges {
public:
    // The input the game sees for the frame whose backend input is `raw`.
    FrameInput next(const FrameInput& raw);

    bool carrying() const { return count_ > 0; }

private:
    struct Edge {
        bool down = false;
        Vec2 position{};
    };
    // Taps on every frame for this long are more than a hand makes; beyond it a frame's pair of
    // edges is dropped whole, so presses and releases still alternate.
    static constexpr std::size_t kCapacity = 8;

    void push(bool down, Vec2 position);
    Edge pop();

    std::array<Edge, kCapacity> edges_{};
    std::size_t first_ = 0;
    std::size_t count_ = 0;
    // Held after the last edge taken in; the state the next frame's edges start from.
    bool held_ = false;
    // The last frame's position, where a finger held through it was last seen.
    Vec2 lastPosition_{};
};

} // namespace rt
