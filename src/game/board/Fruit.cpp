/*
 * Carries one fruit object through its rounds on the board: selected, landed, destroyed, then
 * parked above its column to be used again. destroy() takes the fruit out of the grid and stages
 * it in the spawner's returning list, from which the refill remakes the same object. FallTo()
 * changes the grid at once and leaves the visible fall to FruitMove, which calls land() at the
 * end. The object tag tells the rules whether the fruit is in a chain.
 */
#include "board/Fruit.h"

#include "board/ChainLink.h"
#include "board/FruitMove.h"
#include "board/FruitSpawner.h"
#include "effects/EffectSpawner.h"
#include "rules/Board.h"
#include "runtime/Animation.h"
#include "runtime/Renderers.h"
#include "runtime/SceneObject.h"
#include "runtime/World.h"
#include "session/Context.h"

#include <algorithm>

namespace {

// Children 0 and 1 are the picture and the highlight; power decorations follow.
constexpr int kFirstDecoration = 2;

int cellIndex(float v) {
    return static_cast<int>(v);
}

} // namespace

void Fruit::onFirstFrame() {
    if (rt::SceneObject* selected = object().findChild("Selected")) {
        highlightAnimation = selected->get<rt::Animation>();
    }
}

void Fruit::SetTag(std::string_view tag) {
    object().setTag(tag);
    if (tag == FRUIT_TAG) {
        hideHighlight();
    } else if (tag == FRUIT_SELECT_TAG) {
        showHighlight();
    }
}

rt::Animation* Fruit::selectAnimation() const {
    // The highlight can be asked for before the fruit's first frame has found it.
    if (highlightAnimation != nullptr) {
        return highlightAnimation;
    }
    rt::SceneObject* selected = object().findChild("Selected");
    return selected != nullptr ? selected->get<rt::Animation>() : nullptr;
}

void Fruit::hideHighlight() {
    rt::Animation* anim = selectAnimation();
    if (anim == nullptr) {
        return;
    }
    anim->object().setActive(false);
    anim->setEnabled(false);
    anim->stop();
}

void Fruit::showHighlight() {
    rt::Animation* anim = selectAnimation();
    if (anim == nullptr) {
        return;
    }
    // The child is made active and its animation enabled before the clip is started;
    // hideHighlight() switches both off again.
    anim->object().setActive(true);
    anim->setEnabled(true);
    anim->play(SELECTED_CLIP);
}

void Fruit::land() {
    hideHighlight();
    if (RenderAnimation != nullptr) {
        RenderAnimation->setEnabled(true);
        RenderAnimation->play(LANDED_CLIP);
    }
    object().setTag(FRUIT_TAG);
}

void Fruit::destroy(Cleared how) {
    // Each destruction sets the countdown back to 0.2 seconds, so the settle is timed from the
    // last fruit of a clear.
    chain_link::rearmSettle(kSettleAfterClear);
    if (game::context().parts.effects != nullptr) {
        if (how == Cleared::ByChain) {
            game::context().parts.effects->Blast(object());
        } else {
            game::context().parts.effects->BlastPark(object());
        }
    }
    if (power >= rules::code(rules::Power::Row)) {
        chain_link::firePower(power, cellPosition, object().transform().position());
        // The object is reused by the refill, so its decorations must go while the picture and
        // highlight stay. Counting down keeps the indices still to visit valid if a child leaves
        // the list.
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
    const int x = cellIndex(cellPosition.x);
    const int y = cellIndex(cellPosition.y);
    // The empty cell is the gap that the settle closes. cellPosition itself is kept, and
    // placePowerFruit() relies on it.
    spawner->cells[x][y] = nullptr;
    // A fruit destroyed in mid-fall must not go on falling: it would land on a cell it no longer
    // holds, tagged free to join a chain while it waits for the refill.
    if (Move != nullptr) {
        Move->setEnabled(false);
    }
    auto& staged = spawner->returning[x];
    // Staged twice, one fruit would be refilled into two cells of a column with room for one.
    if (std::find(staged.begin(), staged.end(), &object()) != staged.end()) {
        return;
    }
    // The list's size is read before this fruit joins it, so the first waits at height 5.0 and the
    // third at 6.3, one row spacing apart.
    object().transform().setLocalPosition(
        {FruitSpawner::kFirstCell.x + static_cast<float>(x) * FruitSpawner::kColumnSpacing,
         static_cast<float>(staged.size()) * FruitSpawner::kRowSpacing +
             FruitSpawner::kWaitingHeight,
         0.0f});
    // A fruit turning into a power fruit returns to its own cell through placePowerFruit();
    // staging it too would refill it a second time.
    if (!becomesPowerFruit) {
        staged.push_back(&object());
    }
}

rules::Fruit Fruit::value() const {
    return {.kind = kind, .power = power, .inChain = object().compareTag(FRUIT_SELECT_TAG)};
}

rules::Cell Fruit::cell() const {
    return {static_cast<std::int8_t>(cellIndex(cellPosition.x)),
            static_cast<std::int8_t>(cellIndex(cellPosition.y))};
}

// Needs a board and a mover. The target must already be empty, since whatever it holds is
// overwritten; the settle therefore moves the bottom row first.
void Fruit::FallTo(rules::Cell to) {
    auto& grid = game::context().parts.board->cells;
    grid[cellIndex(cellPosition.x)][cellIndex(cellPosition.y)] = nullptr;
    cellPosition = {static_cast<float>(to.x), static_cast<float>(to.y)};
    grid[to.x][to.y] = &object();
    Move->pos = FruitSpawner::kFirstCell.y + static_cast<float>(to.y) * FruitSpawner::kRowSpacing;
    Move->setEnabled(true);
}

// Changes the pictures alone; placePowerFruit() sets the kind.
void Fruit::showWild() {
    const FruitSpawner* spawner = game::context().parts.board;
    if (spawner == nullptr) {
        return;
    }
    RenderSprite->setSprite(spawner->pictures[FruitSpawner::WILD]);
    SelectSprite->setSprite(spawner->highlightPictures[FruitSpawner::WILD]);
}
