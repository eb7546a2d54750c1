/*
 * Looks for a move once per rest and, when the rules find none, deals the same fruits to new
 * cells. shuffle() changes the grid and the fruits' cells at once, takes the board's lock and
 * notes where each fruit starts and ends. onFrame() then hands the following frames to glide(),
 * which moves the pictures and ends the lock. The grid is thus ahead of the screen while the glide
 * lasts.
 */
#include "board/BoardShuffle.h"

#include "board/BoardState.h"
#include "board/ChainLink.h"
#include "board/Fruit.h"
#include "board/FruitSpawner.h"
#include "play/Timer.h"
#include "runtime/GameServices.h"
#include "runtime/Input.h"
#include "runtime/Log.h"
#include "runtime/Random.h"
#include "runtime/Time.h"
#include "session/Context.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// Slow at both ends: 0.25 gives about 0.156, 0.5 gives 0.5. Expects 0 to 1, to which glide()
// clamps its input.
float easeInOut(float t) {
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

void BoardShuffle::onFrame() {
    if (gliding_) {
        glide(rt::services::time().deltaTime());
        return;
    }
    const FruitSpawner* spawner = game::context().parts.board;
    if (spawner == nullptr || !chain_link::present()) {
        return;
    }
    // A board keeps its fruits until it is next locked: one look for a move per rest is enough,
    // and keeps the look out of most frames.
    if (board_state::locked()) {
        lookedThisRest_ = false;
        return;
    }
    // Only while the countdown runs and no finger is on the board: a held fruit stays put.
    if (lookedThisRest_ || !game::play().ticking() ||
        game::play().state() != PlaySession::kPlaying || rt::services::input().pointerHeld() ||
        !board_state::atRest(*spawner)) {
        return;
    }
    // Stays set through the shuffle's own lock, because gliding frames return before the check
    // that clears it.
    lookedThisRest_ = true;
    if (!rules::hasMove(board_state::cells(*spawner))) {
        shuffle();
    }
}

void BoardShuffle::shuffle() {
    FruitSpawner& spawner = *game::context().parts.board;
    auto& grid = spawner.cells;
    constexpr int n = rules::kCells;
    std::array<rt::SceneObject*, n> fruits{};
    for (int i = 0; i < n; ++i) {
        fruits[i] = grid[i / FruitSpawner::SIZE][i % FruitSpawner::SIZE];
    }
    int deals = 0;
    do {
        // The upper bound is exclusive, so fruit i may also stay where it is. Each deal goes on
        // from the order the last one left.
        for (int i = n - 1; i > 0; --i) {
            std::swap(fruits[i], fruits[rt::services::random().range(0, i + 1)]);
        }
        // Index 9 is column 1, row 2. The grid is written before the loop's test because cells()
        // reads the fruits from there.
        for (int i = 0; i < n; ++i) {
            grid[i / FruitSpawner::SIZE][i % FruitSpawner::SIZE] = fruits[i];
        }
        ++deals;
    } while (deals < MAX_DEALS && !rules::hasMove(board_state::cells(spawner)));

    for (int i = 0; i < n; ++i) {
        const int x = i / FruitSpawner::SIZE;
        const int y = i % FruitSpawner::SIZE;
        // atRest() found a fruit in every cell, so these pointers are not null.
        Fruit& fruit = *fruits[i]->get<Fruit>();
        fruit.cellPosition = {static_cast<float>(x), static_cast<float>(y)};
        const rt::Vec3 from = fruits[i]->transform().localPosition();
        glides_[i] = {fruits[i], from, board_state::restingPlace(x, y, from.z)};
    }
    ++shuffles_;
    char line[96];
    std::snprintf(line, sizeof line, "board has no move: shuffled (%d deal%s)", deals,
                  deals == 1 ? "" : "s");
    rt::log(line);
    // Locked while the fruits glide, as while a chain resolves.
    chain_link::takeLock();
    elapsed_ = 0.0f;
    gliding_ = true;
}

void BoardShuffle::glide(float dt) {
    elapsed_ += dt;
    const float t = easeInOut(std::min(elapsed_ / GLIDE_TIME, 1.0f));
    for (const Glide& g : glides_) {
        if (g.fruit == nullptr || g.fruit->isDeleted()) {
            continue;
        }
        g.fruit->transform().setLocalPosition(
            {g.from.x + (g.to.x - g.from.x) * t, g.from.y + (g.to.y - g.from.y) * t, g.from.z});
    }
    if (elapsed_ >= GLIDE_TIME) {
        gliding_ = false;
        chain_link::endLock();
    }
}
