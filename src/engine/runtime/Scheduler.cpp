#include "runtime/Scheduler.h"

#include "runtime/Component.h"
#include "runtime/World.h"

#include <algorithm>

namespace rt {

namespace {
// Waits compare sums of frame durations; allow for their rounding.
constexpr double kTimeEpsilon = 1e-6;

bool due(std::uint64_t frame, double until) {
    const auto& clock = sequenceClock();
    return clock.frame > frame && clock.time + kTimeEpsilon >= until;
}

bool alive(const ObjectRef& ref) {
    SceneObject* o = ref.get();
    return o && !o->isDeleted();
}
} // namespace

Scheduler::Scheduler() {
    sequences_.reserve(64);
    calls_.reserve(32);
}

void Scheduler::clear() {
    for (auto& s : sequences_) {
        if (s.handle) {
            s.handle.destroy();
        }
    }
    sequences_.clear();
    calls_.clear();
    delayedDeletes_.clear();
}

void Scheduler::startSequence(Component& owner, Sequence sequence) {
    if (sequence.done() || owner.object().isDeleted()) {
        return; // finished inside the caller, or its object is already going: nothing to keep
    }
    sequences_.push_back({sequence.release(), owner.object().ref()});
}

void Scheduler::callAfter(Component& owner, double seconds, Callback call) {
    if (owner.object().isDeleted()) {
        return;
    }
    const auto& clock = sequenceClock();
    calls_.push_back(
        {&owner, owner.object().ref(), std::move(call), clock.time + seconds, clock.frame});
}

void Scheduler::cancelCalls(Component& owner) {
    for (auto& c : calls_) {
        if (c.component == &owner && c.owner == owner.object().ref()) {
            c.cancelled = true;
        }
    }
}

void Scheduler::destroyAfter(SceneObject& object, double seconds) {
    delayedDeletes_.push_back({object.ref(), sequenceClock().time + seconds});
}

void Scheduler::run(World& world) {
    // Sequences started during this pass resume from the next frame on.
    const std::size_t count = sequences_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (sequences_[i].finished || !alive(sequences_[i].owner)) {
            continue;
        }
        Sequence::Handle h = sequences_[i].handle; // resume() is not const everywhere
        if (!due(h.promise().frame, h.promise().until)) {
            continue;
        }
        h.resume();
        if (h.done()) {
            sequences_[i].finished = true;
        }
    }
    const std::size_t callCount = calls_.size();
    for (std::size_t i = 0; i < callCount; ++i) {
        if (calls_[i].cancelled || !alive(calls_[i].owner) ||
            !due(calls_[i].frame, calls_[i].due)) {
            continue;
        }
        calls_[i].cancelled = true;
        const Callback call = calls_[i].call; // the call may add calls and move the vector
        call();
    }
    const double now = sequenceClock().time;
    for (std::size_t i = 0; i < delayedDeletes_.size(); ++i) {
        if (now + kTimeEpsilon >= delayedDeletes_[i].due) {
            world.destroy(delayedDeletes_[i].object.get());
            delayedDeletes_[i].object = ObjectRef();
        }
    }
}

void Scheduler::sweep() {
    // Sequences whose object went, or that returned, are freed here, never while running.
    std::erase_if(sequences_, [](RunningSequence& s) {
        if (s.finished || !alive(s.owner)) {
            s.handle.destroy();
            return true;
        }
        return false;
    });
    std::erase_if(calls_, [](const DelayedCall& c) { return c.cancelled || !alive(c.owner); });
    std::erase_if(delayedDeletes_, [](const DelayedDelete& d) { return !d.object; });
}

} // namespace rt
