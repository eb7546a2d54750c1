// What waits for a later frame: the components' running sequences, their delayed calls and the
// delayed deletions. The World keeps one and runs it in the sequences phase of each frame.
//
// Nothing held here dangles: each entry carries its object's reference, an entry whose object is
// gone is skipped and dropped at the end of the frame, and a sequence's frame is freed only then,
// never while sequences run. What is started during run() waits for the next frame. Main thread
// only.
#pragma once

#include "runtime/Callback.h"
#include "runtime/SceneObject.h"
#include "runtime/Sequence.h"

#include <cstdint>
#include <vector>

namespace rt {

class Component;
class World;

class Scheduler {
public:
    Scheduler();
    ~Scheduler() { clear(); }
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void startSequence(Component& owner, Sequence sequence);
    void callAfter(Component& owner, double seconds, Callback call);
    void cancelCalls(Component& owner);
    void destroyAfter(SceneObject& object, double seconds);

    // Resumes the due sequences, then runs the due calls, then deletes the due objects.
    void run(World& world);
    // At the end of the frame: frees what finished and drops what was spent or lost its object.
    void sweep();
    // Frees the frames of the sequences still held and drops every call and deletion.
    void clear();

private:
    struct RunningSequence {
        Sequence::Handle handle;
        ObjectRef owner;
        bool finished = false;
    };
    struct DelayedCall {
        Component* component;
        ObjectRef owner;
        Callback call;
        double due;
        std::uint64_t frame;
        bool cancelled = false;
    };
    struct DelayedDelete {
        ObjectRef object;
        double due;
    };

    std::vector<RunningSequence> sequences_;
    std::vector<DelayedCall> calls_;
    std::vector<DelayedDelete> delayedDeletes_;
};

} // namespace rt
