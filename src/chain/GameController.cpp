#include "chain/GameController.h"

#include "audio/Sound.h"
#include "board/Fruit.h"
#include "board/FruitSpawner.h"
#include "game/Context.h"
#include "runtime/GameServices.h"
#include "runtime/Input.h"
#include "runtime/Log.h"
#include "runtime/Time.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kTargetFrameRate = 60;
// The segment sits just behind the two fruits it joins.
constexpr float kLineDepth = 0.05f;
// A diagonal step is longer than the picture, which spans a straight one.
constexpr float kDiagonalStretch = 1.5f;

} // namespace

void GameController::onFirstFrame() {
    rt::services::time().setTargetFrameRate(kTargetFrameRate);
    game::take(game::context().parts.chain, this);
    chain_ = {};
    ListLines = {};
    // The longest chain is the whole board: drawing one never grows these lists.
    ListLines.reserve(FruitSpawner::SIZE * FruitSpawner::SIZE);
    FruitCollectList.reserve(FruitSpawner::SIZE * FruitSpawner::SIZE);
    lastPointerWorld_ = pointerWorld();
}

void GameController::onDestroy() {
    // The banner goes next, with the object's HideBannerOnLeave.
    rt::log("Game Controller was destroyed time to hide banner ");
    game::release(game::context().parts.chain, this);
}

void GameController::onFrame() {
    const rt::Input& in = rt::services::input();
    const rt::Vec2 at = pointerWorld();
    if (in.pointerWentDown() && !isProcess) {
        LetGoChain();
        drawing_ = true;
        Pointer = FruitTouchChecker(in.pointerPosition3());
        if (Pointer != nullptr && Pointer->compareTag(FRUIT_TAG)) {
            FruitCollect(Pointer);
            ScorePerFruit = 0;
        }
    } else if (in.pointerWentUp() && !isProcess) {
        // A panel that came up over the chain takes its release: the chain is let go unplayed.
        if (rt::services::widgetTakesPressAt(in.pointerPosition3())) {
            LetGoChain();
        } else if (drawing_) {
            // The last stretch of a quick drag, up to where the finger lifted, still counts.
            PathTouch(lastPointerWorld_, at);
        }
        CollectCount = static_cast<std::int32_t>(FruitCollectList.size());
        FruitCollectProcess(CollectCount);
        LinesDestroy();
    } else if (in.pointerHeld() && !isProcess && drawing_) {
        // Under a panel the path meets nothing: the panel takes the drag.
        if (rt::services::widgetTakesPressAt(in.pointerPosition3())) {
            HeldTouch(nullptr);
        } else if (PathTouch(lastPointerWorld_, at) == 0) {
            // Resting on one object, it meets the rule again each frame.
            HeldTouch(FruitTouchChecker(in.pointerPosition3()));
        }
    }
    if (in.pointerWentUp()) {
        drawing_ = false; // locked or not, the finger that drew is gone
    }
    lastPointerWorld_ = at;
}

void GameController::HeldTouch(rt::SceneObject* obj) {
    Pointer = obj;
    if (Pointer != nullptr && Pointer->compareTag(FRUIT_TAG)) {
        FruitCollect(Pointer);
    } else if (Pointer != nullptr && Pointer->compareTag(FRUIT_SELECT_TAG) && Pointer != ds) {
        DeSelectFruit(Pointer);
        ds = Pointer;
    }
}

rt::SceneObject* GameController::FruitTouchChecker(rt::Vec3 mouseposition) {
    return rt::services::objectAtScreen(mouseposition);
}

// The object must carry a Fruit, as nothing is checked here. FruitCollect does its own lookup
// because its object comes straight from the pointer.
Fruit& GameController::fruitOf(rt::SceneObject* obj) const {
    return *obj->get<Fruit>();
}

void GameController::FruitCollect(rt::SceneObject* Pointer) {
    // Only fruits carry the fruit tag, but a tagged object without the script is no fruit.
    FruitScript = Pointer->get<Fruit>();
    if (FruitScript == nullptr) {
        return;
    }
    // The rules decide; a fruit in the chain already never joins again.
    const rules::Cell cell = FruitScript->cell();
    const rules::Fruit value = FruitScript->value();
    if (!rules::canJoin(chain_, cell, value)) {
        return;
    }
    rules::join(chain_, cell, value);
    AddFruitToList(*FruitScript, Pointer);
    if (FruitCollectList.size() >= 2) {
        LineSpawner(Pointer, FruitCollectList[FruitCollectList.size() - 2]);
    }
}

void GameController::AddFruitToList(Fruit& fruit, rt::SceneObject* Pointer) {
    FruitCollectList.push_back(Pointer);
    fruit.SetTag(FRUIT_SELECT_TAG);
    if (game::context().parts.sound != nullptr) {
        game::context().parts.sound->select(static_cast<int>(FruitCollectList.size()));
    }
}

void GameController::DeSelectFruit(rt::SceneObject* Pointer) {
    if (Pointer == LastPointer) {
        return;
    }
    const std::size_t n = FruitCollectList.size();
    if (n >= 2 && Pointer == FruitCollectList[n - 2]) {
        if (!ListLines.empty()) {
            world().destroy(ListLines.back());
            ListLines.pop_back();
        }
        fruitOf(FruitCollectList.back()).SetTag(FRUIT_TAG);
        FruitCollectList.pop_back();
        rules::backOut(chain_);
        if (game::context().parts.sound != nullptr) {
            game::context().parts.sound->select(static_cast<int>(FruitCollectList.size()));
        }
    }
    LastPointer = Pointer;
}

void GameController::LineSpawner(rt::SceneObject* obj1, rt::SceneObject* obj2) {
    FruitScript = &fruitOf(obj1);
    FruitScript1 = &fruitOf(obj2);
    ObjTemp = &world().instantiate(*LineTemplate);
    // Parented before it is shaped, because the scale and angles set next are local to Screen.
    ObjTemp->setParent(Screen);
    SetLineRolation(*ObjTemp, FruitScript->FruitPosition, FruitScript1->FruitPosition);
    const rt::Vec3 a = obj1->transform().position();
    const rt::Vec3 b = obj2->transform().position();
    ObjTemp->transform().setPosition(
        {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f + kLineDepth});
    ListLines.push_back(ObjTemp);
}

// The picture lies horizontally, so a shared x turns it upright. On a diagonal the sign of the
// product picks the slant: (2,3) to (3,4) gives 1 and 45 degrees, (2,4) to (3,3) gives -1 and -45.
// Swapping the two ends flips both differences and leaves the result unchanged.
void GameController::SetLineRolation(rt::SceneObject& line, rt::Vec2 pos1, rt::Vec2 pos2) {
    rt::Transform& t = line.transform();
    if (pos1.x == pos2.x) {
        t.setLocalScale({1.0f, 1.0f, 1.0f});
        t.setLocalEulerAngles({0.0f, 0.0f, 90.0f});
    } else if (pos1.y == pos2.y) {
        t.setLocalScale({1.0f, 1.0f, 1.0f});
        t.setLocalEulerAngles({0.0f, 0.0f, 0.0f});
    } else if ((pos1.x - pos2.x) * (pos1.y - pos2.y) > 0.0f) {
        t.setLocalScale({kDiagonalStretch, 1.0f, 1.0f});
        t.setLocalEulerAngles({0.0f, 0.0f, 45.0f});
    } else {
        t.setLocalScale({kDiagonalStretch, 1.0f, 1.0f});
        t.setLocalEulerAngles({0.0f, 0.0f, -45.0f});
    }
}

void GameController::LetGoChain() {
    for (rt::SceneObject* fruit : FruitCollectList) {
        fruitOf(fruit).SetTag(FRUIT_TAG);
    }
    FruitCollectList.clear();
    chain_ = {};
}

void GameController::EndDrawing() {
    if (isProcess) {
        return;
    }
    LetGoChain();
    LinesDestroy();
    drawing_ = false;
}

void GameController::LinesDestroy() {
    for (rt::SceneObject* line : ListLines) {
        if (line != nullptr && !line->isDeleted()) {
            world().destroy(line);
        }
    }
    ListLines.clear();
}
