// The level map's two templates: the page (its picture and `Group`) and the level tile (its
// background, collider, press animations, digit slots, stars picture and `Map`).
#pragma once

#include "runtime/Math.h"
#include "runtime/World.h"

namespace scenes {

// World placement of a page: the strip lays pages side by side at this y and z. The page's
// board sits 31 px above its middle, so the page is lowered to leave the sky above it for the
// back button and the foot of the hill below it for the page buttons.
inline constexpr float kMapPageY = -0.22f;
inline constexpr float kMapPageZ = 1.0f;
// Where things sit on a tile, in its own space (the tile picture is 150 px = 1.17 units): the
// number 14 px above the middle, the stars strip 38 px below it.
inline constexpr float kTileNumberY = 14.0f / 128.0f;
inline constexpr float kTileStarsY = -38.0f / 128.0f;
// The digit slots' offsets (±0.56, ±0.28) are in the holder's space; the holder is scaled so they
// land on the tile, and each slot scales back so a digit keeps its picture's size.
inline constexpr float kTileDigitHolderScale = 0.45f;
// The tile answers presses over its face, short of the rounded corners' shadow.
inline constexpr float kTileHitSide = 1.08f;

// Both are made at `scale` (1: their design size), for a holder that scales them later.
// "Page": the map_page picture behind the tiles, with `Group`.
rt::Template pageTemplate(float scale = 1.0f);
// "Item": the tile_unlocked / tile_locked background with a box collider and an animation with
// "ButtonPress" and "ButtonCancel" (played only when the tile asks); child "Number" holds the
// digit slots "Digit0".."Digit2", child "Stars" the stars picture, child "Current" the pulsing
// glow of the level to play next (inactive); the `Map` script has all the pictures.
rt::Template tileTemplate(float scale = 1.0f);
// "TrailStone": one stone of the trail through the tiles, a small page dot drawn over the page
// and under the tiles; laid in a page's own space.
rt::Template trailStoneTemplate();
// "GameEnd": where the trail leads on the last page, the happy bear under three stars in a
// burst of confetti; laid in a page's own space.
rt::Template gameEndTemplate();

} // namespace scenes
