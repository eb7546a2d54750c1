// The contact sheet as a scene: the backdrop tiled behind everything, a plate behind each
// picture, each picture a world sprite at 128 px per unit, the labels as widgets. The screen
// must be the sheet's size; the scene sets the camera to the design scale.
#pragma once

#include "SheetLayout.h"
#include "runtime/Sprite.h"
#include "runtime/World.h"

#include <string>

namespace contactsheet {

inline constexpr const char* kSheetScene = "ContactSheet";

// `backdrop` may be null (the renderer's clear colour shows); `sheet` must outlive the scene.
void registerSheetScene(rt::World& world, const Sheet& sheet, const rt::Sprite* backdrop,
                        std::string title);

} // namespace contactsheet
