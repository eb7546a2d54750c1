// A full-screen picture behind everything. The backdrop art is square, with the 9:16 picture
// as its middle column and the scenery running on to the sides: AutoStretchSprite, keeping the
// aspect, scales a square uniformly to cover the view at any shape, and refits on fixed steps
// so that a resized window is followed.
#pragma once

#include "runtime/World.h"
#include "scenes/AssetNames.h"

namespace scenes {

rt::SceneObject& addBackdrop(rt::World& world, const char* name, assets::Name art);

} // namespace scenes
