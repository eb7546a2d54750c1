#include "chain/ChainController.h"

#include "audio/Sound.h"
#include "board/Fruit.h"
#include "board/FruitSpawner.h"
#include "runtime/GameServices.h"
#include "runtime/Input.h"
#include "runtime/Log.h"
#include "runtime/Time.h"
#include "session/Context.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kTargetFrameRate = 60;
// The segment sits just behind the two fruits it joins.
constexpr float kLineDepth = 0.05f;
// A diagonal step is longer than the picture, which spans a straight one.
constexpr float kDiagonalStretch = 1.5f;

} // namespace

void ChainController::onFirstFrame() {
    rt::services::time().setTargetFrameRate(kTargetFrameRate);
    game::take(game::context().parts.chain, this);
    game::take(game::context().parts.chainLink, static_cast<ChainLink*>(this));
    // A new board starts unlocked, whatever the last play's board was doing when it closed.
    game::play().unlockBoard();
    chain_ = {};
    chainLines = {};
    // The longest chain is the whole board: drawing one never grows these lists.
    chainLines.reserve(FruitSpawner::SIZE * FruitSpawner::SIZE);
    chainFruits.reserve(FruitSpawner::SIZE * FruitSpawner::SIZE);
    lastPointerWorld_ = pointerWorld();
}

void ChainController::onDestroy() {
    // The banner goes next, with the object's HideBannerOnLeave.
    rt::log("Game Controller was destroyed time to hide banner ");
    game::release(game::context().parts.chain, this);
    game::release(game::context().parts.chainLink, static_cast<ChainLink*>(this));
}

bool ChainController::inDrawnChain(const rt::SceneObject& fruit) const {
    return std::find(chainFruits.begin(), chainFruits.end(), &fruit) != chainFruits.end();
}

void ChainController::onFrame() {
    const rt::Input& in = rt::services::input();
    const rt::Vec2 at = pointerWorld();
    if (in.pointerWentDown() && !game::play().boardLocked()) {
        letGoChain();
        drawing_ = true;
        touched = objectUnder(in.pointerPosition3());
        if (touched != nullptr && touched->compareTag(FRUIT_TAG)) {
            tryJoin(touched);
            pointsPerFruit = 0;
        }
    } else if (in.pointerWentUp() && !game::play().boardLocked()) {
        // A panel that came up over the chain takes its release: the chain is let go unplayed.
        if (rt::services::widgetTakesPressAt(in.pointerPosition3())) {
            letGoChain();
        } else if (drawing_) {
            // The last stretch of a quick drag, up to where the finger lifted, still counts.
            walkPath(lastPointerWorld_, at);
        }
        releasedLength = static_cast<std::int32_t>(chainFruits.size());
        release(releasedLength);
        removeLines();
    } else if (in.pointerHeld() && !game::play().boardLocked() && drawing_) {
        // Under a panel the path meets nothing: the panel takes the drag.
        if (rt::services::widgetTakesPressAt(in.pointerPosition3())) {
            touchWhileHeld(nullptr);
        } else if (walkPath(lastPointerWorld_, at) == 0) {
            // Resting on one object, it meets the rule again each frame.
            touchWhileHeld(objectUnder(in.pointerPosition3()));
        }
    }
    if (in.pointerWentUp()) {
        drawing_ = false; // locked or not, the finger that drew is gone
    }
    lastPointerWorld_ = at;
}

void ChainController::touchWhileHeld(rt::SceneObject* obj) {
    touched = obj;
    if (touched != nullptr && touched->compareTag(FRUIT_TAG)) {
        tryJoin(touched);
    } else if (touched != nullptr && touched->compareTag(FRUIT_SELECT_TAG) &&
               touched != lastBackedOut) {
        tryBackOut(touched);
        lastBackedOut = touched;
    }
}

rt::SceneObject* ChainController::objectUnder(rt::Vec3 mouseposition) {
    return rt::services::objectAtScreen(mouseposition);
}

Fruit& ChainController::fruitOf(rt::SceneObject* obj) const {
    return *obj->get<Fruit>();
}

void ChainController::tryJoin(rt::SceneObject* touched) {
    // Only fruits carry the fruit tag, but a tagged object without the script is no fruit.
    Fruit* fruit = touched->get<Fruit>();
    if (fruit == nullptr) {
        return;
    }
    // The rules decide; a fruit in the chain already never joins again.
    const rules::Cell cell = fruit->cell();
    const rules::Fruit value = fruit->value();
    if (!rules::canJoin(chain_, cell, value)) {
        return;
    }
    rules::join(chain_, cell, value);
    addToChain(*fruit, touched);
    if (chainFruits.size() >= 2) {
        addLine(touched, chainFruits[chainFruits.size() - 2]);
    }
}

void ChainController::addToChain(Fruit& fruit, rt::SceneObject* touched) {
    chainFruits.push_back(touched);
    fruit.SetTag(FRUIT_SELECT_TAG);
    if (game::context().parts.sound != nullptr) {
        game::context().parts.sound->select(static_cast<int>(chainFruits.size()));
    }
}

void ChainController::tryBackOut(rt::SceneObject* touched) {
    if (touched == lastBackOutTry) {
        return;
    }
    const std::size_t n = chainFruits.size();
    if (n >= 2 && touched == chainFruits[n - 2]) {
        if (!chainLines.empty()) {
            world().destroy(chainLines.back());
            chainLines.pop_back();
        }
        fruitOf(chainFruits.back()).SetTag(FRUIT_TAG);
        chainFruits.pop_back();
        rules::backOut(chain_);
        if (game::context().parts.sound != nullptr) {
            game::context().parts.sound->select(static_cast<int>(chainFruits.size()));
        }
    }
    lastBackOutTry = touched;
}

void ChainController::addLine(rt::SceneObject* obj1, rt::SceneObject* obj2) {
    rt::SceneObject& line = world().instantiate(*lineTemplate);
    line.setParent(effectsParent);
    orientLine(line, fruitOf(obj1).cellPosition, fruitOf(obj2).cellPosition);
    const rt::Vec3 a = obj1->transform().position();
    const rt::Vec3 b = obj2->transform().position();
    line.transform().setPosition(
        {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f + kLineDepth});
    chainLines.push_back(&line);
}

void ChainController::orientLine(rt::SceneObject& line, rt::Vec2 pos1, rt::Vec2 pos2) {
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

void ChainController::letGoChain() {
    for (rt::SceneObject* fruit : chainFruits) {
        fruitOf(fruit).SetTag(FRUIT_TAG);
    }
    chainFruits.clear();
    chain_ = {};
}

void ChainController::endDrawing() {
    if (game::play().boardLocked()) {
        return;
    }
    letGoChain();
    removeLines();
    drawing_ = false;
}

void ChainController::removeLines() {
    for (rt::SceneObject* line : chainLines) {
        if (line != nullptr && !line->isDeleted()) {
            world().destroy(line);
        }
    }
    chainLines.clear();
}
