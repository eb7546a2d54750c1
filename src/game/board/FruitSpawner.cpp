#include "board/FruitSpawner.h"

#include "board/BoardState.h"
#include "board/ChainLink.h"
#include "board/Fruit.h"
#include "board/FruitMove.h"
#include "effects/EffectSpawner.h"
#include "play/PlayStart.h"
#include "rules/Board.h"
#include "rules/Settle.h"
#include "runtime/GameServices.h"
#include "runtime/Log.h"
#include "runtime/Random.h"
#include "runtime/Renderers.h"
#include "session/Context.h"

#include <string>

namespace {

// Only the first six drawn kinds appear on a new board; the rest come in with the refill.
constexpr int FIRST_BOARD_KINDS = 6;

} // namespace

void FruitSpawner::onCreate() {
    kindsInPlay = {};
    game::take(game::context().parts.board, this);
    returning = {};
}

void FruitSpawner::onFirstFrame() {
    clearReturning();
    cells = {};
    if (game::play().daily()) {
        // Everyone's board of the day: dealt, and refilled, from the day's own seed.
        rt::services::random().setSeed(game::play().dailySeed());
    }
    kindsInPlay = drawKindsInPlay();
    deal();
}

void FruitSpawner::onDestroy() {
    // The play scene is gone: nothing may reach its board any more.
    game::release(game::context().parts.board, this);
}

std::vector<std::int32_t> FruitSpawner::drawKindsInPlay() {
    // A scene opened without a chosen level plays as an early one.
    const std::int32_t level = game::play().record() ? game::play().record()->Level : 0;
    const int k = level > 160 ? 8 : level > 110 ? 7 : 6;

    std::vector<std::int32_t> remaining = {0, 1, 2, 3, 4, 5, 6, 7};
    std::vector<std::int32_t> result;
    for (int i = 0; i < k; ++i) {
        const int r = rt::services::random().range(0, static_cast<int>(remaining.size()));
        result.push_back(remaining[r]);
        remaining.erase(remaining.begin() + r);
    }
    return result;
}

void FruitSpawner::clearReturning() {
    for (auto& list : returning) {
        list = {};
    }
}

void FruitSpawner::deal() {
    for (int x = 0; x < SIZE; ++x) {
        for (int y = 0; y < SIZE; ++y) {
            dealCell(x, y);
        }
    }
}

void FruitSpawner::dealCell(std::int32_t x, std::int32_t y) {
    const int r = rt::services::random().range(0, FIRST_BOARD_KINDS);
    const rt::Vec3 centre{kFirstCell.x + kColumnSpacing * static_cast<float>(x),
                          kFirstCell.y + kRowSpacing * static_cast<float>(y), 0.0f};
    makeFruit(centre, kindsInPlay[r], 0, {static_cast<float>(x), static_cast<float>(y)});
}

rt::SceneObject* FruitSpawner::makeFruit(rt::Vec3 position, std::int32_t type, std::int32_t power,
                                         rt::Vec2 cell) {
    rt::SceneObject& made = world().instantiate(*fruitTemplate);
    Fruit& fruit = *made.get<Fruit>();

    made.setParent(fruitParent);
    made.transform().setLocalPosition(position);
    made.transform().setLocalScale({1.0f, 1.0f, 1.0f});

    made.findChild("render")->get<rt::SpriteRenderer>()->setSprite(pictures[type]);
    made.findChild("Selected")->get<rt::SpriteRenderer>()->setSprite(highlightPictures[type]);

    fruit.kind = type;
    fruit.power = power;
    fruit.cellPosition = cell;

    cells[static_cast<int>(cell.x)][static_cast<int>(cell.y)] = &made;
    return &made;
}

void FruitSpawner::settle() {
    // The rules say which fruit falls where; the fruits fall there, bottom row first.
    rules::Board board = board_state::cells(*this);
    const rules::Falls falls = rules::settle(board);
    for (int i = 0; i < falls.count; ++i) {
        const rules::Fall& fall = falls.moves[static_cast<std::size_t>(i)];
        cells[fall.from.x][fall.from.y]->get<Fruit>()->FallTo(fall.to);
    }
    AddFruit();
}

void FruitSpawner::AddFruit() {
    // The rules place the returning fruits; each becomes a new fruit of a random kind, drawn in
    // column order as they fall in.
    std::array<int, SIZE> counts{};
    for (int x = 0; x < SIZE; ++x) {
        counts[x] = static_cast<int>(returning[x].size());
    }
    const rules::Refill plan = rules::refill(board_state::cells(*this), counts);
    rt::SceneObject* flagged = nullptr;
    for (int x = 0; x < SIZE; ++x) {
        const auto& staged = returning[x];
        for (std::size_t i = 0; i < staged.size(); ++i) {
            const int row = static_cast<int>(i) < plan.count[x] ? plan.rows[x][i] : SIZE;
            rt::SceneObject* placed = remake(staged[i], x, row);
            if (placed != nullptr && x == plan.unlockColumn) {
                flagged = placed;
            }
        }
    }
    if (flagged != nullptr) {
        flagged->get<FruitMove>()->FLAG = true;
    } else {
        // Nothing falls (a chain of wild fruits keeps all but its first, which comes back as the
        // power fruit), so no landing could end the lock: it ends with the settle.
        chain_link::endLock();
    }
    for (auto& staged : returning) {
        staged.clear();
    }
}

rt::SceneObject* FruitSpawner::remake(rt::SceneObject* obj, std::int32_t x, std::int32_t row) {
    const int r = rt::services::random().range(0, static_cast<int>(kindsInPlay.size()));
    const std::int32_t kind = kindsInPlay[r];
    Fruit* fruit = obj->get<Fruit>();
    fruit->RenderSprite->setSprite(pictures[kind]);
    fruit->SelectSprite->setSprite(highlightPictures[kind]);
    fruit->kind = kind;
    fruit->power = 0;
    if (row >= SIZE) {
        // More fruits came back to the column than it has free cells: a fault of the clearing
        // (the suite fails on this line). The fruit stays parked above the board.
        rt::log("Refill: column " + std::to_string(x) + " has no free cell for a fruit");
        return nullptr;
    }
    fruit->cellPosition = {static_cast<float>(x), static_cast<float>(row)};
    cells[x][row] = obj;
    fruit->Move->pos = kFirstCell.y + kRowSpacing * static_cast<float>(row);
    fruit->Move->setEnabled(true);
    return obj;
}

void FruitSpawner::placePowerFruit(rt::SceneObject* obj, std::int32_t power) {
    Fruit& fruit = *obj->get<Fruit>();
    fruit.SetTag(Fruit::FRUIT_SELECT_TAG);
    const rt::Vec2 cell = fruit.cellPosition;
    // Just in front of the plain fruits.
    obj->transform().setLocalPosition(
        {kFirstCell.x + kColumnSpacing * cell.x, kFirstCell.y + kRowSpacing * cell.y, -0.05f});
    cells[static_cast<int>(cell.x)][static_cast<int>(cell.y)] = obj;
    if (game::context().parts.effects != nullptr) {
        game::context().parts.effects->makePowerFruit(*obj);
    }
    if (power == rules::code(rules::Power::Wild)) {
        fruit.showWild();
        fruit.kind = WILD;
    }
    fruit.power = power;
    fruit.land();
    if (game::context().parts.effects != nullptr) {
        game::context().parts.effects->SpawnEffectPower(power, *obj);
    }
    fruit.becomesPowerFruit = false;
}
