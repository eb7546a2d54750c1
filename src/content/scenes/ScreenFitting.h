// Scene data for screens of other shapes. The world is laid out for 9:16; a narrower screen
// would cut it at the sides, so each group of world objects hangs from a holder that
// MultiResolution scales by the screen's width against 9:16 (once, on the scene's first frame;
// above 1 on wider screens). A holder scales about its own position, so it is placed where its
// group hangs from: the board from the top edge of its tray (it grows downwards, away from the
// HUD), a centred group from its middle, a corner button from the screen's top edge.
// Widgets need none of this: their canvas already fits every shape.
#pragma once

#include "runtime/World.h"

namespace scenes {

rt::SceneObject& addWidthFit(rt::World& w, const char* name, rt::Vec3 at,
                             rt::SceneObject* parent = nullptr);

// What undoes a holder's growth on a screen wider than 9:16, for a group that has no room to
// grow there: its positions spread with the width, its pictures keep their design size. 1 on
// other screens.
float keepDesignSizeWhenWider();

} // namespace scenes
