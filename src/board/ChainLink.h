// What the board sees of the chain played on it, and all it asks of it: whether the board is
// locked, taking and ending that lock, re-arming the settle countdown, firing a power fruit's
// clear, and whether a fruit is in the chain being drawn. The chain controller answers
// (chain/ChainLink.cpp); with no controller in the scene the board counts as locked and the
// requests do nothing.
#pragma once

#include "runtime/Math.h"

#include <cstdint>

namespace rt {
class SceneObject;
}

namespace chain_link {

// A chain controller is in the scene.
bool present();
// A chain resolving, the fruits gliding in a shuffle, or a settle waiting; also with no
// controller. Nothing moves a fruit without this lock.
bool locked();
// The board is busy (the shuffle's glide) as while a chain resolves.
void takeLock();
// The fruits have landed: the chain may be drawn again.
void endLock();
// A fruit was destroyed: the settle waits this many seconds again.
void rearmSettle(float seconds);
// A power fruit at `cell` (column, row) and world `position` was destroyed: its clear runs.
void firePower(std::int32_t power, rt::Vec2 cell, rt::Vec3 position);
// The fruit is one of the chain the player is drawing (the board is not locked).
bool inDrawnChain(const rt::SceneObject& fruit);

} // namespace chain_link
