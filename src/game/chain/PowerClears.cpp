// Power fruits: making one where a long chain began, and firing one when it is cleared, with the
// line and kind clears that destroy their fruits one after another.
#include "audio/Sound.h"
#include "board/BoardState.h"
#include "board/Fruit.h"
#include "board/FruitSpawner.h"
#include "chain/ChainController.h"
#include "effects/ClearFeedback.h"
#include "effects/EffectSpawner.h"
#include "rules/Powers.h"
#include "session/Context.h"
#include "settings/Settings.h"

void ChainController::makePowerFruit(rt::SceneObject* obj, std::int32_t power) {
    if (game::context().parts.sound != nullptr) {
        game::context().parts.sound->makePowerFruit();
    }
    game::context().parts.board->placePowerFruit(obj, power);
    game::context().playRecords.powerMade(power);
}

void ChainController::firePower(std::int32_t power, rt::Vec2 cell, rt::Vec3 position) {
    const bool fires =
        power >= rules::code(rules::Power::Row) && power <= rules::code(rules::Power::Wild);
    if (fires && game::context().parts.sound != nullptr) {
        game::context().parts.sound->fire();
    }
    if (fires) {
        settings::buzz(kPowerBuzzMs);
    }
    if (fires && game::context().parts.feedback != nullptr) {
        game::context().parts.feedback->shake();
    }
    if (fires) {
        game::context().playRecords.powerFired(power);
    }
    // The rules say what the power clears; each line is cleared a fruit at a time, side by side.
    // A line's first fruit goes at once and may fire a power of its own: each line is read from
    // the board as the one before it has left it.
    const rules::Cell from{static_cast<std::int8_t>(cell.x), static_cast<std::int8_t>(cell.y)};
    if (power == rules::code(rules::Power::Wild)) {
        const rules::KindClear clear =
            rules::kindClear(board_state::cells(*game::context().parts.board), chainKind());
        clearCells(clear.cells.data(), clear.length);
    } else {
        const rules::Directions lines = rules::directionsOf(static_cast<rules::Power>(power));
        for (int i = 0; i < lines.count; ++i) {
            const rules::Line line = rules::lineClear(
                board_state::cells(*game::context().parts.board), from, lines.steps[i]);
            clearCells(line.cells.data(), line.length);
        }
    }
    if (game::context().parts.effects != nullptr && effectsParent != nullptr) {
        game::context().parts.effects->DestroyEffectPower(*effectsParent, power, position);
    }
}

void ChainController::clearCells(const rules::Cell* cells, int count) {
    auto& grid = game::context().parts.board->cells;
    std::vector<rt::SceneObject*> list;
    list.reserve(static_cast<std::size_t>(count));
    // Emptied at once: another clear passing over them meanwhile finds them gone.
    for (int i = 0; i < count; ++i) {
        list.push_back(grid[cells[i].x][cells[i].y]);
        grid[cells[i].x][cells[i].y] = nullptr;
    }
    startSequence(clearInTurn(std::move(list)));
}

rt::Sequence ChainController::clearInTurn(std::vector<rt::SceneObject*> tmplist) {
    for (std::size_t i = 0; i < tmplist.size(); ++i) {
        Fruit& fruit = fruitOf(tmplist[i]);
        game::play().credit(pointsPerFruit);
        if (game::context().parts.effects != nullptr) {
            game::context().parts.effects->ScoreSpawn(*tmplist[i], pointsPerFruit);
        }
        fruit.destroy(Fruit::Cleared::ByPower);
        co_await rt::wait(kClearStep);
    }
}
