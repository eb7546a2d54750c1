// The button dispatcher as a first scene builds it: "ButtonController" with the eight switch
// pictures. A copy built by a later scene removes itself, so the first one's pictures stay.
#pragma once

#include "runtime/World.h"

class ButtonController;

namespace scenes {

ButtonController& addButtonController(rt::World& world);

} // namespace scenes
