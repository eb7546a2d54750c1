/*
 * Reads the fruit grid for scripts that need to know whether the board is still, what it holds and
 * where a cell lies. atRest() and cells() walk the same [column][row] grid but treat a gap
 * differently: the first answers false, the second leaves that cell at its default. Nothing here
 * changes the board.
 */
#include "board/BoardState.h"

#include "board/ChainLink.h"
#include "board/Fruit.h"
#include "board/FruitMove.h"
#include "board/FruitSpawner.h"
#include "runtime/SceneObject.h"

namespace board_state {

bool locked() {
    return chain_link::locked();
}

bool atRest(const FruitSpawner& spawner) {
    if (locked()) {
        return false;
    }
    for (const auto& column : spawner.cells) {
        for (const rt::SceneObject* o : column) {
            const Fruit* fruit = o != nullptr ? o->get<Fruit>() : nullptr;
            // A fruit without a mover counts as still.
            if (fruit == nullptr || (fruit->Move != nullptr && fruit->Move->enabled())) {
                return false;
            }
        }
    }
    return true;
}

rules::Board cells(const FruitSpawner& spawner) {
    rules::Board out{};
    for (int x = 0; x < FruitSpawner::SIZE; ++x) {
        for (int y = 0; y < FruitSpawner::SIZE; ++y) {
            const rt::SceneObject* o = spawner.cells[x][y];
            if (const Fruit* fruit = o != nullptr ? o->get<Fruit>() : nullptr) {
                out[x][y] = fruit->value();
            }
        }
    }
    return out;
}

// Cell (3, 2) rests at x -0.006, y -0.62.
rt::Vec3 restingPlace(int x, int y, float z) {
    return {FruitSpawner::kFirstCell.x + FruitSpawner::kColumnSpacing * static_cast<float>(x),
            FruitSpawner::kFirstCell.y + FruitSpawner::kRowSpacing * static_cast<float>(y), z};
}

} // namespace board_state
