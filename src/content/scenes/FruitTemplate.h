// The fruit piece and the chain's line segment as the play scene instantiates them, and the
// pictures the board dresses a fruit in.
#pragma once

#include "runtime/World.h"

class FruitSpawner;

namespace scenes {

// Hit radius of a fruit: a little under half a cell, so neighbouring fruits never overlap and a
// drag crossing between two of them touches neither.
inline constexpr float kFruitRadius = 0.31f;

// Tagged "fruit", with a circle collider, `Fruit`, a disabled `FruitMove` and the landing
// animation "fruit"; child 0 "render" draws the kind, child 1 "Selected" (inactive) the
// highlight with its looping "FruitSelected".
rt::Template fruitTemplate();

// One step of the drawn chain: the horizontal segment picture, drawn behind the fruits.
rt::Template lineTemplate();

// Fills `pictures` and `highlightPictures` with the nine kinds, wild fruit last.
void setFruitSprites(FruitSpawner& spawner);

} // namespace scenes
