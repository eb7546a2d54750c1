// Power fruits: making one where a long chain began, and firing one when it is cleared, with the
// line and kind clears that destroy their fruits one after another.
#include "audio/Sound.h"
#include "board/Fruit.h"
#include "board/FruitSpawner.h"
#include "chain/GameController.h"
#include "effects/ClearFeedback.h"
#include "effects/EffectSpawner.h"
#include "play/PowerCode.h"

void GameController::AddPower(rt::SceneObject* obj, std::int32_t power) {
    if (Sound::sound != nullptr) {
        Sound::sound->AddPower();
    }
    FruitScript = &fruitOf(obj);
    FruitSpawner::Spawner->SpawnFruitPower(obj, power);
}

void GameController::FruitPowerProcess(std::int32_t power, rt::Vec2 fruitposition,
                                       rt::Vec3 position) {
    const bool fires = power >= code(PowerCode::Row) && power <= code(PowerCode::Wild);
    if (fires && Sound::sound != nullptr) {
        Sound::sound->fire();
    }
    if (fires && ClearFeedback::instance != nullptr) {
        ClearFeedback::instance->shake();
    }
    switch (static_cast<PowerCode>(power)) {
    case PowerCode::Row:
        RowDes(fruitposition);
        break;
    case PowerCode::Column:
        CollDes(fruitposition);
        break;
    case PowerCode::Cross:
        RowDesLeft(fruitposition);
        RowDesRight(fruitposition);
        RowDesUp(fruitposition);
        RowDesDown(fruitposition);
        break;
    case PowerCode::Wild:
        DestroyAllType(typeCollect);
        break;
    default:
        break;
    }
    if (EffectSpawner::Spawn != nullptr && Screen != nullptr) {
        EffectSpawner::Spawn->DestroyEffectPower(*Screen, power, position);
    }
}

void GameController::RowDes(rt::Vec2 fruitposition) {
    RowDesLeft(fruitposition);
    RowDesRight(fruitposition);
}

void GameController::CollDes(rt::Vec2 fruitposition) {
    RowDesUp(fruitposition);
    RowDesDown(fruitposition);
}

void GameController::RowDesLeft(rt::Vec2 fruitposition) {
    LineClear(fruitposition, -1, 0);
}

void GameController::RowDesRight(rt::Vec2 fruitposition) {
    LineClear(fruitposition, 1, 0);
}

// "Up" runs toward row 0 and "down" toward row 6: the names follow the order of the rows.
void GameController::RowDesUp(rt::Vec2 fruitposition) {
    LineClear(fruitposition, 0, -1);
}

void GameController::RowDesDown(rt::Vec2 fruitposition) {
    LineClear(fruitposition, 0, 1);
}

void GameController::LineClear(rt::Vec2 fruitposition, int dx, int dy) {
    auto& grid = FruitSpawner::Spawner->FruitGrib;
    std::vector<rt::SceneObject*> list;
    int x = static_cast<int>(fruitposition.x) + dx;
    int y = static_cast<int>(fruitposition.y) + dy;
    for (; x >= 0 && x < FruitSpawner::SIZE && y >= 0 && y < FruitSpawner::SIZE; x += dx, y += dy) {
        ObjTemp = grid[x][y];
        if (ObjTemp != nullptr && !ObjTemp->compareTag(FRUIT_SELECT_TAG)) {
            list.push_back(ObjTemp);
            grid[x][y] = nullptr;
        }
    }
    startSequence(DestroyList(std::move(list)));
}

// The chain's kind is never the wild one (typeCollect stays -1 while only wild fruits joined, and
// no fruit is of kind -1), so the wild clear never takes the other wild fruits.
void GameController::DestroyAllType(std::int32_t type) {
    startSequence(DestroyList(getAllType(type)));
}

std::vector<rt::SceneObject*> GameController::getAllType(std::int32_t type) {
    auto& grid = FruitSpawner::Spawner->FruitGrib;
    std::vector<rt::SceneObject*> list;
    for (int x = 0; x < FruitSpawner::SIZE; ++x) {
        for (int y = 0; y < FruitSpawner::SIZE; ++y) {
            rt::SceneObject* obj = grid[x][y];
            if (obj != nullptr && !obj->compareTag(FRUIT_SELECT_TAG) &&
                fruitOf(obj).FruitType == type) {
                list.push_back(obj);
                grid[x][y] = nullptr;
            }
        }
    }
    return list;
}

rt::Sequence GameController::DestroyList(std::vector<rt::SceneObject*> tmplist) {
    for (std::size_t i = 0; i < tmplist.size(); ++i) {
        FruitScript = &fruitOf(tmplist[i]);
        if (EffectSpawner::Spawn != nullptr) {
            EffectSpawner::Spawn->ScoreSpawn(*tmplist[i], ScorePerFruit);
        }
        FruitScript->FruitDestroy(false);
        co_await rt::wait(DESTROY_WAIT_TIME);
    }
}
