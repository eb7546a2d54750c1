/*
 * Carries a fruit through selection, landing, destruction and falling, keeping its tag, highlight,
 * grid cell and refill list in step. SetTag and DropEffect switch the highlight along with the
 * tag, and value reads chain membership back from that tag. FruitDestroy empties the cell and
 * stages the object above its column, where the spawner's refill reuses it. FallTo instead moves a
 * living fruit to another cell and starts its fall.
 */
#include "board/Fruit.h"

#include "board/ChainLink.h"
#include "board/FruitMove.h"
#include "board/FruitSpawner.h"
#include "effects/EffectSpawner.h"
#include "game/Context.h"
#include "play/PowerCode.h"
#include "runtime/Animation.h"
#include "runtime/Renderers.h"
#include "runtime/SceneObject.h"
#include "runtime/World.h"

#include <algorithm>

namespace {

// Children 0 and 1 are the picture and the highlight; power decorations follow.
constexpr int kFirstDecoration = 2;

// Truncates toward zero, so 3.0 gives 3 but 2.99 would give 2; positions must therefore be stored
// as whole numbers.
int cellIndex(float v) {
    return static_cast<int>(v);
}

} // namespace

void Fruit::onFirstFrame() {
    if (rt::SceneObject* selected = object().findChild("Selected")) {
        SelectAnim = selected->get<rt::Animation>();
    }
}

// Any other tag is set without touching the highlight.
void Fruit::SetTag(std::string_view tag) {
    object().setTag(tag);
    if (tag == FRUIT_TAG) {
        DeSelect();
    } else if (tag == FRUIT_SELECT_TAG) {
        SelectedEffect();
    }
}

rt::Animation* Fruit::selectAnimation() const {
    // The highlight can be asked for before the fruit's first frame has found it.
    if (SelectAnim != nullptr) {
        return SelectAnim;
    }
    rt::SceneObject* selected = object().findChild("Selected");
    return selected != nullptr ? selected->get<rt::Animation>() : nullptr;
}

void Fruit::DeSelect() {
    rt::Animation* anim = selectAnimation();
    if (anim == nullptr) {
        return;
    }
    anim->object().setActive(false);
    anim->setEnabled(false);
    anim->stop();
}

void Fruit::SelectedEffect() {
    rt::Animation* anim = selectAnimation();
    if (anim == nullptr) {
        return;
    }
    anim->object().setActive(true);
    anim->setEnabled(true);
    anim->play(SELECTED_CLIP);
}

void Fruit::DropEffect() {
    DeSelect();
    if (RenderAnimation != nullptr) {
        RenderAnimation->setEnabled(true);
        RenderAnimation->play(LANDED_CLIP);
    }
    // Set directly because DeSelect has already run; SetTag would only repeat it. From here the
    // fruit can join a chain again.
    object().setTag(FRUIT_TAG);
}

// Here `b` picks Blast over BlastPark. The effect and the power's clear come first because they
// need the fruit where it stood, before it is moved above the board.
void Fruit::FruitDestroy(bool b) {
    chain_link::rearmSettle(DROP_WAIT_TIME);
    if (game::context().parts.effects != nullptr) {
        if (b) {
            game::context().parts.effects->Blast(object());
        } else {
            game::context().parts.effects->BlastPark(object());
        }
    }
    if (FruitPower >= code(PowerCode::Row)) {
        chain_link::firePower(FruitPower, FruitPosition, object().transform().position());
        // Runs from the last child down, so removing one cannot shift those still to be visited.
        // With four children it visits 3, then 2, and leaves the picture and highlight for reuse.
        for (int i = object().childCount() - 1; i >= kFirstDecoration; --i) {
            rt::SceneObject* decoration = object().child(i);
            if (decoration != nullptr && !decoration->isDeleted()) {
                world().destroy(decoration);
            }
        }
    }
    if (rt::SceneObject* highlight = object().child(1)) {
        highlight->setActive(false);
    }

    FruitSpawner* spawner = game::context().parts.board;
    if (spawner == nullptr) {
        return;
    }
    const int x = cellIndex(FruitPosition.x);
    const int y = cellIndex(FruitPosition.y);
    spawner->FruitGrib[x][y] = nullptr;
    // A fruit destroyed in mid-fall must not go on falling: it would land on a cell it no longer
    // holds, tagged free to join a chain while it waits for the refill.
    if (Move != nullptr) {
        Move->setEnabled(false);
    }
    auto& staged = spawner->RespawnFruitList[x];
    // Staged twice, one fruit would be refilled into two cells of a column with room for one.
    if (std::find(staged.begin(), staged.end(), &object()) != staged.end()) {
        return;
    }
    // Stacks the column's staged fruits one row apart: the first waits at PosY, the second at PosY
    // + RowSpace. The list's size is read before this fruit is added.
    object().transform().setLocalPosition(
        {FruitSpawner::rootPos.x + static_cast<float>(x) * FruitSpawner::CollumnSpace,
         static_cast<float>(staged.size()) * FruitSpawner::RowSpace + FruitSpawner::PosY, 0.0f});
    // A fruit turning into a power fruit returns to its own cell through SpawnFruitPower, so
    // staging it would count one refill too many.
    if (!isPowerUp) {
        staged.push_back(&object());
    }
}

rules::Fruit Fruit::value() const {
    return {
        .kind = FruitType, .power = FruitPower, .inChain = object().compareTag(FRUIT_SELECT_TAG)};
}

rules::Cell Fruit::cell() const {
    return {static_cast<std::int8_t>(cellIndex(FruitPosition.x)),
            static_cast<std::int8_t>(cellIndex(FruitPosition.y))};
}

// Needs a board, a Move and a target inside the grid. In one column, move lower fruits first: with
// fruits in rows 2 and 3 each dropping one, moving the upper first would put it in row 2, and the
// lower one would then clear that cell.
void Fruit::FallTo(rules::Cell to) {
    auto& grid = game::context().parts.board->FruitGrib;
    // Cleared before the new cell is written, so a fall to the same cell still leaves the fruit in
    // the grid.
    grid[cellIndex(FruitPosition.x)][cellIndex(FruitPosition.y)] = nullptr;
    FruitPosition = {static_cast<float>(to.x), static_cast<float>(to.y)};
    grid[to.x][to.y] = &object();
    Move->pos = FruitSpawner::rootPos.y + static_cast<float>(to.y) * FruitSpawner::RowSpace;
    Move->setEnabled(true);
}

// Changes the pictures only; SpawnFruitPower sets the kind to WILD itself.
void Fruit::SetSpritePower4() {
    const FruitSpawner* spawner = game::context().parts.board;
    if (spawner == nullptr) {
        return;
    }
    RenderSprite->setSprite(spawner->FruitSprite[FruitSpawner::WILD]);
    SelectSprite->setSprite(spawner->FruitSpriteHold[FruitSpawner::WILD]);
}
