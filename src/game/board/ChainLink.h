// What the board sees of the chain played on it, and all it asks of it: whether the board is
// locked, taking and ending that lock, re-arming the settle countdown, firing a power fruit's
// clear, and whether a fruit is in the chain being drawn.
//
// The lock is the play session's and the settle pass is the board's own; the chain controller
// answers the two questions only it can, through the ChainLink it registers. With no chain in
// the scene the board counts as locked and the requests do nothing.
#pragma once

#include "runtime/Math.h"

#include <cstdint>

namespace rt {
class SceneObject;
}

// The chain's side, implemented by the chain controller.
class ChainLink {
public:
    // A power fruit at `cell` (column, row) and world `position` was destroyed: its clear runs.
    virtual void firePower(std::int32_t power, rt::Vec2 cell, rt::Vec3 position) = 0;
    // The fruit is one of the chain the player is drawing.
    virtual bool inDrawnChain(const rt::SceneObject& fruit) const = 0;

protected:
    ~ChainLink() = default;
};

namespace chain_link {

// A chain is played on the board.
bool present();
// A chain resolving, the fruits gliding in a shuffle, or a settle waiting; also with no
// chain. Nothing moves a fruit without this lock.
bool locked();
// The board is busy (the shuffle's glide) as while a chain resolves.
void takeLock();
// The fruits have landed: the chain may be drawn again.
void endLock();
// A fruit was destroyed: the settle waits this many seconds again.
void rearmSettle(float seconds);
void firePower(std::int32_t power, rt::Vec2 cell, rt::Vec3 position);
// The fruit is one of the chain the player is drawing (the board is not locked).
bool inDrawnChain(const rt::SceneObject& fruit);

} // namespace chain_link
