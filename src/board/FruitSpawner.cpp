#include "board/FruitSpawner.h"

#include "board/BoardState.h"
#include "board/ChainLink.h"
#include "board/Fruit.h"
#include "board/FruitMove.h"
#include "effects/EffectSpawner.h"
#include "game/Context.h"
#include "play/PlayerInfo.h"
#include "play/PowerCode.h"
#include "rules/Settle.h"
#include "runtime/GameServices.h"
#include "runtime/Log.h"
#include "runtime/Random.h"
#include "runtime/Renderers.h"

#include <string>

namespace {

// Only the first six drawn kinds appear on a new board; the rest come in with the refill.
constexpr int FIRST_BOARD_KINDS = 6;

} // namespace

void FruitSpawner::onCreate() {
    FruitIndex = {};
    game::take(game::context().parts.board, this);
    RespawnFruitList = {};
}

void FruitSpawner::onFirstFrame() {
    listspawnde();
    FruitGrib = {};
    // Must come before the fill, because FruitIns indexes this list and onCreate left it empty.
    FruitIndex = RandomFruitIndex();
    FruitGribCreate();
}

void FruitSpawner::onDestroy() {
    // The play scene is gone: nothing may reach its board any more.
    game::release(game::context().parts.board, this);
}

std::vector<std::int32_t> FruitSpawner::RandomFruitIndex() {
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

void FruitSpawner::listspawnde() {
    for (auto& list : RespawnFruitList) {
        list = {};
    }
}

void FruitSpawner::FruitGribCreate() {
    for (int x = 0; x < SIZE; ++x) {
        for (int y = 0; y < SIZE; ++y) {
            FruitIns(x, y);
        }
    }
}

void FruitSpawner::FruitIns(std::int32_t x, std::int32_t y) {
    const int r = rt::services::random().range(0, FIRST_BOARD_KINDS);
    // Column 6, row 6 lies at -1.98 + 0.658 * 6 = 1.968 and -1.92 + 0.65 * 6 = 1.98.
    const rt::Vec3 centre{rootPos.x + CollumnSpace * static_cast<float>(x),
                          rootPos.y + RowSpace * static_cast<float>(y), 0.0f};
    SpawnFruit(centre, FruitIndex[r], 0, {static_cast<float>(x), static_cast<float>(y)});
}

// `type` indexes both picture arrays, so it must be 0..8, and the template must have the children
// "render" and "Selected", each with a sprite renderer. The cell's old grid entry is overwritten.
rt::SceneObject* FruitSpawner::SpawnFruit(rt::Vec3 position, std::int32_t type, std::int32_t Power,
                                          rt::Vec2 FruiPosition) {
    FruitTemp = &world().instantiate(*FruitTemplate);
    FruitScript = FruitTemp->get<Fruit>();

    FruitTemp->setParent(FruitParent);
    FruitTemp->transform().setLocalPosition(position);
    FruitTemp->transform().setLocalScale({1.0f, 1.0f, 1.0f});

    FruitTemp->findChild("render")->get<rt::SpriteRenderer>()->setSprite(FruitSprite[type]);
    FruitTemp->findChild("Selected")->get<rt::SpriteRenderer>()->setSprite(FruitSpriteHold[type]);

    FruitScript->FruitType = type;
    FruitScript->FruitPower = Power;
    FruitScript->FruitPosition = FruiPosition;

    FruitGrib[static_cast<int>(FruiPosition.x)][static_cast<int>(FruiPosition.y)] = FruitTemp;
    return FruitTemp;
}

void FruitSpawner::AddFruit() {
    // The rules place the returning fruits; each becomes a new fruit of a random kind, drawn in
    // column order as they fall in.
    std::array<int, SIZE> returning{};
    for (int x = 0; x < SIZE; ++x) {
        returning[x] = static_cast<int>(RespawnFruitList[x].size());
    }
    const rules::Refill plan = rules::refill(board_state::cells(*this), returning);
    rt::SceneObject* flagged = nullptr;
    for (int x = 0; x < SIZE; ++x) {
        const auto& staged = RespawnFruitList[x];
        for (std::size_t i = 0; i < staged.size(); ++i) {
            const int row = static_cast<int>(i) < plan.count[x] ? plan.rows[x][i] : SIZE;
            rt::SceneObject* placed = RemakeFruit(staged[i], x, row);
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
    for (auto& staged : RespawnFruitList) {
        staged.clear();
    }
}

rt::SceneObject* FruitSpawner::RemakeFruit(rt::SceneObject* obj, std::int32_t x, std::int32_t row) {
    const int r = rt::services::random().range(0, static_cast<int>(FruitIndex.size()));
    const std::int32_t kind = FruitIndex[r];
    Fruit* fruit = obj->get<Fruit>();
    fruit->RenderSprite->setSprite(FruitSprite[kind]);
    fruit->SelectSprite->setSprite(FruitSpriteHold[kind]);
    fruit->FruitType = kind;
    fruit->FruitPower = 0;
    if (row >= SIZE) {
        // More fruits came back to the column than it has free cells: a fault of the clearing
        // (the suite fails on this line). The fruit stays parked above the board.
        rt::log("Refill: column " + std::to_string(x) + " has no free cell for a fruit");
        return nullptr;
    }
    fruit->FruitPosition = {static_cast<float>(x), static_cast<float>(row)};
    FruitGrib[x][row] = obj;
    fruit->Move->pos = rootPos.y + RowSpace * static_cast<float>(row);
    fruit->Move->setEnabled(true);
    return obj;
}

void FruitSpawner::SpawnFruitPower(rt::SceneObject* obj, std::int32_t Power) {
    FruitScript = obj->get<Fruit>();
    FruitScript->SetTag(Fruit::FRUIT_SELECT_TAG);
    const rt::Vec2 cell = FruitScript->FruitPosition;
    // Just in front of the plain fruits.
    obj->transform().setLocalPosition(
        {rootPos.x + CollumnSpace * cell.x, rootPos.y + RowSpace * cell.y, -0.05f});
    FruitGrib[static_cast<int>(cell.x)][static_cast<int>(cell.y)] = obj;
    if (game::context().parts.effects != nullptr) {
        game::context().parts.effects->AddPower(*obj);
    }
    if (Power == code(PowerCode::Wild)) {
        FruitScript->SetSpritePower4();
        FruitScript->FruitType = WILD;
    }
    FruitScript->FruitPower = Power;
    FruitScript->DropEffect();
    if (game::context().parts.effects != nullptr) {
        game::context().parts.effects->SpawnEffectPower(Power, *obj);
    }
    FruitScript->isPowerUp = false;
}
