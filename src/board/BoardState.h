// What the board's helpers ask of it: whether it is at rest (every cell filled, nothing falling,
// no chain resolving, no settle waiting), its cells as kinds and powers, and where a cell's fruit
// rests.
#pragma once

#include "chain/ChainSearch.h"
#include "runtime/Math.h"

class FruitSpawner;

namespace board_state {

bool atRest(const FruitSpawner& spawner);
chain_search::Cells cells(const FruitSpawner& spawner);
// The local position of cell (x, y) in the fruits' parent, at depth z.
rt::Vec3 restingPlace(int x, int y, float z);

} // namespace board_state
