// The chain controller of the play scene: it reads the pointer, builds and draws the chain and
// lets the player back out of it fruit by fruit, meeting every fruit the pointer's path crossed
// between two frames (ChainPath.cpp), not only those it was sampled on; on release it applies the
// chain-length rule, clears the chain one fruit at a time while the board is locked, makes the
// power fruit, and fires the powers of the fruits it clears.
//
// Where things happen that a reader would look for here:
// - The score is credited by the pop-up that shows it: EffectSpawner::ScoreSpawn (effects/).
// - A power fires from inside its fruit's destroy (Fruit::FruitDestroy, board/Fruit.cpp), which
//   calls FruitPowerProcess through board/ChainLink.h.
// - The lock (isProcess) is released in board/: by the flagged refill fruit's landing
//   (FruitMove::MoveToY), or at once when nothing falls (FruitSpawner::AddFruit); a shuffle's
//   glide takes and ends a lock of its own (BoardShuffle).
// - The play's banner is hidden when this object is freed, by its HideBannerOnLeave (ads/).
#pragma once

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

class DropAll;
class Fruit;

class GameController : public rt::Component {
public:
    // The chain in joining order; element 0 is where it began.
    std::vector<rt::SceneObject*> FruitCollectList;
    // Parent of the line segments and of the firing effects; set in the scene.
    rt::SceneObject* Screen = nullptr;
    const rt::Template* LineTemplate = nullptr;
    // Segment k joins chain fruits k and k + 1.
    std::vector<rt::SceneObject*> ListLines;
    rt::SceneObject* Pointer = nullptr;
    // The last selected fruit on which a back-up was tried.
    rt::SceneObject* LastPointer = nullptr;
    rt::SceneObject* ObjTemp = nullptr;

    static constexpr std::string_view FRUIT_TAG = "fruit";
    static constexpr std::string_view FRUIT_SELECT_TAG = "fruitSelected";
    // One fruit is cleared every this many seconds.
    static constexpr float DESTROY_WAIT_TIME = 0.07f;

    // The chain's kind; -1 while only wild fruits have joined (and kept after the release, for
    // a wild fruit's power that it sets off).
    std::int32_t chainKind() const { return chain_.kind; }
    Fruit* FruitScript = nullptr;
    Fruit* FruitScript1 = nullptr;
    std::int32_t CollectCount = 0;
    // The board lock: set while a chain resolves, cleared by the flagged refill fruit's landing.
    bool isProcess = false;
    std::int32_t ScorePerFruit = 0;
    // The settle pass; set in the scene.
    DropAll* Drop = nullptr;
    rt::SceneObject* ds = nullptr;

    // Chain input.
    rt::SceneObject* FruitTouchChecker(rt::Vec3 mouseposition);
    // The held pointer's rule for the object under it: a fruit may join, a chain fruit may back
    // out the last one.
    void HeldTouch(rt::SceneObject* obj);
    // Meets the rule with each object the pointer's straight path from `from` to `to` (world
    // points) enters, in order; answers how many it entered (none while it stays on one).
    int PathTouch(rt::Vec2 from, rt::Vec2 to);
    void FruitCollect(rt::SceneObject* Pointer);
    void AddFruitToList(Fruit& FruitScript, rt::SceneObject* Pointer);
    void DeSelectFruit(rt::SceneObject* Pointer);
    void LineSpawner(rt::SceneObject* obj1, rt::SceneObject* obj2);
    static void SetLineRolation(rt::SceneObject& line, rt::Vec2 pos1, rt::Vec2 pos2);
    void LinesDestroy();
    // Unselects the chain's fruits and forgets it and its kind, leaving the board as it was.
    void LetGoChain();
    // The result was decided under a finger still drawing: its chain goes at once, unplayed
    // (line, highlights and badge with it), and the finger draws no more until it lifts. A
    // chain already clearing goes on.
    void EndDrawing();

    // Resolution and settle.
    void FruitCollectProcess(std::int32_t count);
    void FruitProcess(bool power, std::int32_t powertype);
    // The chain's fruit at `index` of FruitCollectList, in its turn.
    void DestroyProcess(int index);
    void DropAllFruit();

    // Power fruits.
    void AddPower(rt::SceneObject* obj, std::int32_t power);
    void FruitPowerProcess(std::int32_t power, rt::Vec2 fruitposition, rt::Vec3 position);
    // Empties the cells at once and clears their fruits one after another.
    void ClearCells(const rules::Cell* cells, int count);

protected:
    void onFirstFrame() override;
    void onFrame() override;
    void onDestroy() override;

private:
    // The pointer's path is walked in steps of a fraction of a cell, in world units.
    float PathStep() const;
    static rt::Vec2 pointerWorld();

    // The chain as the rules see it, kept with FruitCollectList.
    rules::Chain chain_;
    // Where the pointer was last frame, in world space: the start of this frame's path.
    rt::Vec2 lastPointerWorld_{};
    // A press the board took is held: only its drag may build a chain. A press that came while
    // the board was locked, or a hold with no press before it, draws nothing.
    bool drawing_ = false;

    rt::Sequence NomalFruitProcess(bool power, std::int32_t powertype);
    rt::Sequence DestroyList(std::vector<rt::SceneObject*> tmplist);
    Fruit& fruitOf(rt::SceneObject* obj) const;
};
