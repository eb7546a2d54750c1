// The showcase: a scene that exercises every kind of drawing and sound the runtime offers —
// sprites that turn and bob, a pulsing animation, texts, a widget button with a click sound, a
// draining bar, the overlay fading, and looping music. It is what the window shows until the
// game's own scenes exist, and the reference picture of the rendering tests.
#pragma once

#include "runtime/World.h"

namespace scenes {

inline constexpr const char* kShowcaseScene = "Showcase";

void registerShowcaseScene(rt::World& world);

} // namespace scenes
