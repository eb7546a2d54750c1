/*
 * Passes a component's enabling, sequences and delayed calls on to its world.
 */
#include "runtime/Component.h"

#include "runtime/World.h"

namespace rt {

void Component::setEnabled(bool enabled) {
    // Setting the same value again returns here, so the world hears only of real changes, after
    // the flag has switched.
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    if (enabled && object_) {
        object_->quietHooks_ = 0; // its hooks run again
    }
    world().enabledChanged(*this);
}

void Component::startSequence(Sequence sequence) {
    world().startSequence(*this, std::move(sequence));
}

void Component::callAfter(double seconds, Callback call) {
    world().callAfter(*this, seconds, std::move(call));
}

void Component::cancelCalls() {
    world().cancelCalls(*this);
}

} // namespace rt
