// A full-screen picture behind everything, scaled to cover the view whatever the screen's shape
// (a placeholder without the art, too).
#pragma once

#include "runtime/World.h"
#include "scenes/AssetNames.h"

namespace scenes {

rt::SceneObject& addBackdrop(rt::World& world, const char* name, assets::Name art);

} // namespace scenes
