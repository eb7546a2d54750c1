/*
 * Turns the linked animation off on request; an unset link does nothing.
 */
#include "panels/AnimationDisable.h"

#include "runtime/Animation.h"

void AnimationDisable::Disable() {
    if (anim != nullptr) {
        anim->setEnabled(false);
    }
}
