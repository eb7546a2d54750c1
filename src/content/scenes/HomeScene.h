// "HomeScene", the title screen: the backdrop, the title, and four touch buttons the dispatcher
// knows by name — "play" (to the level map), "sound" and "music" (the switches) and "daily"
// (today's board, on the lane under the switches), and "records" (the records screen, in the
// top-left corner) — with the
// script that draws the stored switches and quits on the back key.
//
// The buttons are colliders, not widgets: a press reaches widgets and colliders alike, so a
// widget play button over the collider would start the map twice.
#pragma once

#include "runtime/Math.h"
#include "runtime/World.h"

namespace scenes {

inline constexpr const char* kHomeScene = "HomeScene";

// Centres in design pixels from the top-left of the 720 x 1280 screen: the title in the quiet
// sky, the buttons in the lane's clearing.
inline constexpr rt::Vec2 kHomeLogoAt{360.0f, 250.0f};
inline constexpr rt::Vec2 kHomePlayAt{360.0f, 860.0f};
inline constexpr rt::Vec2 kHomeSoundAt{270.0f, 1040.0f};
inline constexpr rt::Vec2 kHomeMusicAt{450.0f, 1040.0f};
inline constexpr rt::Vec2 kHomeDailyAt{360.0f, 1172.0f};
// The records screen's round button, in the top-left corner.
inline constexpr rt::Vec2 kHomeRecordsAt{66.0f, 66.0f};

void registerHomeScene(rt::World& world);

} // namespace scenes
