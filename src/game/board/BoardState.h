// What the board's helpers ask of it: whether it is at rest (every cell filled, nothing falling,
// no chain resolving, no settle waiting), its cells as kinds and powers, and where a cell's fruit
// rests.
#pragma once

#include "rules/MoveSearch.h"
#include "runtime/Math.h"

class FruitSpawner;

namespace board_state {

bool atRest(const FruitSpawner& spawner);
// A chain resolving or a drop waiting: the board is locked. Nothing moves a fruit without the
// lock, so this is the cheap half of atRest.
bool locked();

// atRest for a script that asks every frame: the fruits are looked at only until they were once
// found still since the board was last locked, which keeps the look out of most frames.
class RestWatch {
public:
    bool atRest(const FruitSpawner& spawner) {
        if (locked()) {
            still_ = false;
            return false;
        }
        if (!still_) {
            still_ = board_state::atRest(spawner);
        }
        return still_;
    }

private:
    bool still_ = false;
};
rules::Board cells(const FruitSpawner& spawner);
// The local position of cell (x, y) in the fruits' parent, at depth z.
rt::Vec3 restingPlace(int x, int y, float z);

} // namespace board_state
