// The one-instance rule of the scripts that live across scenes (the sound and music players and
// their keeper): the first one created keeps its object alive through scene loads and becomes the
// current instance; a copy that arrives with a later scene removes its whole object, so whatever
// the copy carries (its audio source too) never gets to run.
#pragma once

#include "runtime/Component.h"
#include "runtime/World.h"

// Returns true when `self` is (now) the current instance.
template <class T>
bool keepSingleInstance(T& self, T*& current) {
    if (current == nullptr) {
        self.world().keepOnLoad(&self.object());
        current = &self;
        return true;
    }
    if (current != &self) {
        self.world().destroy(&self.object());
        return false;
    }
    return true;
}

// Called from onDestroy: a freed instance must not stay behind as the current one, or the next
// caller would play through a dangling pointer (for instance after the engine is rebuilt).
template <class T>
void releaseSingleInstance(T& self, T*& current) {
    if (current == &self) {
        current = nullptr;
    }
}
