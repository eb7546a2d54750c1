// "MapsScene", the level map: the backdrop, the page strip that the map control fills with a page
// per 20 levels and a tile per level, the previous- and next-page buttons with the page dots
// between them, the stars of the whole game (and once it is won, the line that it is complete),
// and the touch button "back" that the dispatcher knows (the back key leaves too, at once).
#pragma once

#include "runtime/Math.h"
#include "runtime/World.h"

namespace scenes {

inline constexpr const char* kMapsScene = "MapsScene";

// Centres in design pixels from the top-left of the 720 x 1280 screen: "back" in the sky's
// top-left corner, the page buttons on the foot of the hill under the page's bottom corners.
inline constexpr rt::Vec2 kMapBackAt{72.0f, 84.0f};
// Today's board, in the top row between the back button and the star count.
inline constexpr rt::Vec2 kMapDailyAt{262.0f, 84.0f};
inline constexpr rt::Vec2 kMapPreviousAt{150.0f, 1198.0f};
inline constexpr rt::Vec2 kMapNextAt{570.0f, 1198.0f};
inline constexpr float kMapButtonSide = 100.0f;
// The page dots between the page buttons; the stars of the game in the sky's top-right corner,
// and the line that the game is complete between the back button and the stars.
inline constexpr rt::Vec2 kMapDotsAt{360.0f, 1198.0f};
inline constexpr float kMapDotSide = 26.0f;
inline constexpr rt::Vec2 kMapStarsAt{580.0f, 84.0f};
inline constexpr rt::Vec2 kMapCompleteAt{292.0f, 84.0f};
// On the page frame's foot, above the page dots: the button that plays the level to play next
// (the title's play button at half its size); on its top edge, under the sky's buttons, the name
// of the chapter in view.
inline constexpr rt::Vec2 kMapPlayNextAt{360.0f, 1126.0f};
inline constexpr rt::Vec2 kMapPlayNextSize{150.0f, 65.0f};
inline constexpr rt::Vec2 kMapChapterAt{360.0f, 156.0f};
// The dark brown of the art's outlines, for text drawn on the sky.
inline constexpr rt::Color kMapInk{0.35f, 0.23f, 0.12f, 1.0f};

void registerMapsScene(rt::World& world);

} // namespace scenes
