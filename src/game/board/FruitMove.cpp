#include "board/FruitMove.h"

#include "board/ChainLink.h"
#include "board/Fruit.h"
#include "runtime/Animation.h"
#include "runtime/GameServices.h"
#include "runtime/Time.h"

namespace {

// A fruit of the chain being drawn can land under the player's finger (it was still falling when
// the board unlocked). It must stay selected: landing it as free would let the chain take it a
// second time, and a fruit destroyed twice is staged twice and refilled into two cells.
bool inDrawnChain(const rt::SceneObject& fruit) {
    return fruit.compareTag(Fruit::FRUIT_SELECT_TAG) && chain_link::inDrawnChain(fruit);
}

} // namespace

void FruitMove::onFirstFrame() {
    m_Transform = &object().transform();
    me = this;
}

void FruitMove::onFrame() {
    MoveToY(pos);
}

void FruitMove::MoveToY(float y) {
    rt::Transform& t = m_Transform != nullptr ? *m_Transform : object().transform();
    rt::Vec3 p = t.localPosition();
    if (p.y - y >= LANDING_DISTANCE) {
        p.y -= speed * rt::services::time().smoothDeltaTime();
        t.setLocalPosition(p);
        return;
    }
    p.y = y;
    t.setLocalPosition(p);
    if (f != nullptr) {
        if (!inDrawnChain(object())) {
            f->land();
        } else if (f->RenderAnimation != nullptr) {
            // The bounce of a landing, with the highlight and tag left as they are.
            f->RenderAnimation->setEnabled(true);
            f->RenderAnimation->play(Fruit::LANDED_CLIP);
        }
    }
    if (FLAG) {
        chain_link::endLock();
        FLAG = false;
    }
    setEnabled(false);
}
