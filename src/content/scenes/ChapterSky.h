// The sky of a chapter over a scene's backdrop: the sun or moon and the stars that ChapterLook
// lights, placed on the design screen where the scene has open sky.
#pragma once

#include "levelmap/ChapterLook.h"
#include "runtime/Math.h"
#include "runtime/World.h"

#include <array>

namespace scenes {

// Design-pixel spots (from the top-left of the 720 x 1280 screen) of the sun or moon and of the
// stars, first to last lit.
struct SkySpots {
    rt::Vec2 body;
    std::array<rt::Vec2, ChapterLook::MAX_STARS> stars;
};

// Where the map and the plays have open sky: the map's between its back button and its star
// count, above the page; the play's above the board, around the painted sun.
inline constexpr SkySpots kMapSky{{300.0f, 62.0f},
                                  {{{190.0f, 36.0f},
                                    {420.0f, 132.0f},
                                    {690.0f, 150.0f},
                                    {150.0f, 150.0f},
                                    {380.0f, 28.0f},
                                    {470.0f, 150.0f},
                                    {30.0f, 170.0f}}}};
inline constexpr SkySpots kPlaySky{{560.0f, 226.0f},
                                   {{{120.0f, 240.0f},
                                     {330.0f, 205.0f},
                                     {690.0f, 300.0f},
                                     {40.0f, 310.0f},
                                     {230.0f, 262.0f},
                                     {450.0f, 250.0f},
                                     {20.0f, 200.0f}}}};

ChapterLook& addChapterSky(rt::World& world, rt::SceneObject& backdrop, ChapterLook::Source source,
                           const SkySpots& spots);

} // namespace scenes
