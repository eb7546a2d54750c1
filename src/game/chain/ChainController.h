// The chain controller of the play scene: it reads the pointer, builds and draws the chain and
// lets the player back out of it fruit by fruit, meeting every fruit the pointer's path crossed
// between two frames (ChainPath.cpp), not only those it was sampled on; on release it applies the
// chain-length rule, clears the chain one fruit at a time while the board is locked, makes the
// power fruit, and fires the powers of the fruits it clears.
//
// Where things happen that a reader would look for here:
// - A power fires from inside its fruit's destroy (Fruit::destroy, board/Fruit.cpp), which
//   calls firePower through the ChainLink this controller registers (board/ChainLink.h).
// - The board's lock is the play session's (game::play().boardLocked()): taken here when a
//   chain resolves, ended in board/ by the flagged refill fruit's landing (FruitMove::MoveToY),
//   or at once when nothing falls (FruitSpawner::AddFruit); a shuffle's glide takes and ends a
//   lock of its own (BoardShuffle).
// - The settle and refill are the board's (board/SettlePass.h, FruitSpawner::settle).
// - The play's banner is hidden when this object is freed, by its HideBannerOnLeave (ads/).
#pragma once

#include "board/ChainLink.h"
#include "rules/Chain.h"
#include "runtime/Component.h"
#include "runtime/Math.h"
#include "runtime/Sequence.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace rt {
class SceneObject;
struct Template;
} // namespace rt

class SettlePass;
class Fruit;

class ChainController : public rt::Component, public ChainLink {
public:
    // The chain in joining order; element 0 is where it began.
    std::vector<rt::SceneObject*> chainFruits;
    // Parent of the line segments and of the firing effects; set in the scene.
    rt::SceneObject* effectsParent = nullptr;
    const rt::Template* lineTemplate = nullptr;
    // Segment k joins chain fruits k and k + 1.
    std::vector<rt::SceneObject*> chainLines;
    rt::SceneObject* touched = nullptr;
    // The last selected fruit on which a back-up was tried.
    rt::SceneObject* lastBackOutTry = nullptr;

    static constexpr std::string_view FRUIT_TAG = "fruit";
    static constexpr std::string_view FRUIT_SELECT_TAG = "fruitSelected";
    // One fruit is cleared every this many seconds.
    static constexpr float kClearStep = 0.07f;
    // The buzzes, where the player turned vibration on: a tick for a cleared chain, a thud for a
    // power fruit firing.
    static constexpr int kChainBuzzMs = 15;
    static constexpr int kPowerBuzzMs = 45;

    // The chain's kind; -1 while only wild fruits have joined (and kept after the release, for
    // a wild fruit's power that it sets off).
    std::int32_t chainKind() const { return chain_.kind; }
    std::int32_t releasedLength = 0;
    std::int32_t pointsPerFruit = 0;
    // The settle pass; set in the scene.
    SettlePass* settlePass = nullptr;
    rt::SceneObject* lastBackedOut = nullptr;

    // Chain input.
    rt::SceneObject* objectUnder(rt::Vec3 mouseposition);
    // The held pointer's rule for the object under it: a fruit may join, a chain fruit may back
    // out the last one.
    void touchWhileHeld(rt::SceneObject* obj);
    // Meets the rule with each object the pointer's straight path from `from` to `to` (world
    // points) enters, in order; answers how many it entered (none while it stays on one).
    int walkPath(rt::Vec2 from, rt::Vec2 to);
    void tryJoin(rt::SceneObject* touched);
    void addToChain(Fruit& FruitScript, rt::SceneObject* touched);
    void tryBackOut(rt::SceneObject* touched);
    void addLine(rt::SceneObject* obj1, rt::SceneObject* obj2);
    static void orientLine(rt::SceneObject& line, rt::Vec2 pos1, rt::Vec2 pos2);
    void removeLines();
    // Unselects the chain's fruits and forgets it and its kind, leaving the board as it was.
    void letGoChain();
    // The result was decided under a finger still drawing: its chain goes at once, unplayed
    // (line, highlights and badge with it), and the finger draws no more until it lifts. A
    // chain already clearing goes on.
    void endDrawing();

    // Resolution and settle.
    void release(std::int32_t count);
    void clearChain(bool power, std::int32_t powertype);
    // The chain's fruit at `index` of chainFruits, in its turn.
    void clearChainFruit(int index);

    // Power fruits.
    void makePowerFruit(rt::SceneObject* obj, std::int32_t power);
    void firePower(std::int32_t power, rt::Vec2 cell, rt::Vec3 position) override;
    bool inDrawnChain(const rt::SceneObject& fruit) const override;
    // Empties the cells at once and clears their fruits one after another.
    void clearCells(const rules::Cell* cells, int count);

protected:
    void onFirstFrame() override;
    void onFrame() override;
    void onDestroy() override;

private:
    // The pointer's path is walked in steps of a fraction of a cell, in world units.
    float pathStep() const;
    static rt::Vec2 pointerWorld();

    // The chain as the rules see it, kept with chainFruits.
    rules::Chain chain_;
    // Where the pointer was last frame, in world space: the start of this frame's path.
    rt::Vec2 lastPointerWorld_{};
    // A press the board took is held: only its drag may build a chain. A press that came while
    // the board was locked, or a hold with no press before it, draws nothing.
    bool drawing_ = false;

    rt::Sequence clearChainInTurn(bool power, std::int32_t powertype);
    rt::Sequence clearInTurn(std::vector<rt::SceneObject*> tmplist);
    Fruit& fruitOf(rt::SceneObject* obj) const;
};
