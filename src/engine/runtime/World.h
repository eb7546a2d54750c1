// The World owns the scene objects and runs their components.
//
// What runs when in a frame (Engine::frame drives the phases in this order):
//   1. first frames     components first enabled in an earlier frame get onFirstFrame
//   2. fixed steps      onFixedStep, as many 50 Hz steps as game time asks for
//   3. input            onPress / onRelease on the collider under the pointer
//   4. frame            onFrame on every enabled component of every active object
//   5. sequences        due waits resume, due delayed calls and delayed deletions run
//   6. animation, overlay, drawing (Engine)
//   7. end of frame     deleted objects are freed (onDestroy), then a requested scene opens
//
// Changes to the object tree during a phase are safe: objects made during a phase are created at
// once and get their first frame in the next frame; deleted objects are deactivated at once and
// freed at the end of the frame. Main thread only.
//
// The World keeps the object store and its handles and dispatches the lifecycle hooks; what waits
// for a later frame is its Scheduler's, and which scenes exist and which one opens is its
// SceneRegistry's.
#pragma once

#include "runtime/Callback.h"
#include "runtime/SceneObject.h"
#include "runtime/SceneRegistry.h"
#include "runtime/Scheduler.h"
#include "runtime/Sequence.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class Component;

// An object description that instantiate() turns into a new object: its name, its own
// placement, and a builder that adds its components and children and fills their fields.
struct Template {
    std::string name;
    Vec3 position{};
    Vec3 eulerAngles{};
    Vec3 scale{1.0f, 1.0f, 1.0f};
    std::function<void(SceneObject&)> build;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* current();

    // --- building -------------------------------------------------------------------------
    SceneObject& create(std::string name, SceneObject* parent = nullptr);
    // At the template's own position and rotation, with no parent.
    SceneObject& instantiate(const Template& t);
    SceneObject& instantiate(const Template& t, Vec3 position, Vec3 eulerAngles);
    // Templates belong to the open scene and go when another scene opens.
    const Template* addTemplate(Template t);

    // --- deleting -------------------------------------------------------------------------
    void destroy(SceneObject* object);
    void destroy(SceneObject* object, double seconds);

    // --- scenes ---------------------------------------------------------------------------
    void registerScene(std::string name, SceneBuilder build);
    bool hasScene(std::string_view name) const;
    // Takes effect after the current frame; unknown names are logged and ignored.
    void openScene(std::string_view name);
    // Opens at once (before the first frame, or from a backend between frames).
    void openSceneNow(std::string_view name);
    const std::string& sceneName() const { return scenes_.current(); }
    // Called as each scene starts to build, before any of its objects exist: a backend that
    // gives each scene the screen it opens with sets it here, so that what the scene measures
    // while it builds and on its first frame is that screen.
    void setSceneOpening(std::function<void()> call) { sceneOpening_ = std::move(call); }
    // The object's root survives scene loads.
    void keepOnLoad(SceneObject* object);

    // --- queries --------------------------------------------------------------------------
    // The first active object with that name, in creation order.
    SceneObject* find(std::string_view name) const;
    std::size_t objectCount() const { return liveObjects_; }
    template <class F>
    void forEachObject(F&& f) const {
        for (const auto& o : objects_) {
            if (o) {
                f(*o);
            }
        }
    }

    // --- frame phases, driven by the engine -------------------------------------------------
    void runFirstFrames();
    void runFixedStep();
    void runFrame();
    void runSequences();
    void runOverlay();
    void sendBackground();
    void sendPress(SceneObject* object);
    void sendRelease(SceneObject* object);
    void endFrame();

    // --- used by SceneObject, Component and ObjectRef ----------------------------------------
    SceneObject* resolve(std::uint32_t slot, std::uint32_t generation) const;
    void componentAdded(Component& c);
    void activityChanged(SceneObject& object);
    void enabledChanged(Component& c);
    void startSequence(Component& owner, Sequence sequence);
    void callAfter(Component& owner, double seconds, Callback call);
    void cancelCalls(Component& owner);
    // Every transform of this world counts its changes here.
    TransformClock& transformClock() { return transformClock_; }

private:
    static constexpr std::uint8_t kQuietFixedStep = 1;
    static constexpr std::uint8_t kQuietFrame = 2;
    static constexpr std::uint8_t kQuietOverlay = 4;
    // Calls a per-frame hook on every started, enabled component of every active object.
    template <bool Component::*Quiet, void (Component::*Hook)()>
    void runEveryFrameHook(std::uint8_t quietBit);
    template <bool Component::*Quiet, void (Component::*Hook)()>
    void runHookOn(SceneObject& object, std::uint8_t quietBit);
    // Most objects of a scene are hidden or have no per-frame hook: each pass keeps the places in
    // objects_ of those that may run it, so a frame does not visit (and miss the cache on) every
    // object three times. The list is rebuilt when an object may have joined it (created,
    // shown, given or re-enabled a component) and pruned lazily when one leaves it.
    struct HookPass {
        std::vector<std::uint32_t> awake;
        bool stale = true;
    };
    HookPass& hookPass(std::uint8_t quietBit);
    // An object may run hooks it did not: every pass looks at every object again.
    void hooksMayWake();
    struct Slot {
        SceneObject* object = nullptr;
        std::uint32_t generation = 1;
    };
    struct PendingStart {
        Component* component;
        ObjectRef owner;
        std::uint64_t frame;
    };

    void beginBuild() { ++buildDepth_; }
    void endBuild();
    void activate(Component& c);
    void deactivate(Component& c);
    void queueFirstFrame(Component& c);
    void refreshActivity(SceneObject& object);
    void markDeleted(SceneObject& object);
    void sendDestroyed(SceneObject& object);
    void free(SceneObject& object);
    void freeDeleted();
    void changeScene();
    static bool alive(const ObjectRef& ref);

    // Before the objects, so it outlives them.
    TransformClock transformClock_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::size_t liveObjects_ = 0;
    bool hasFreedSlots_ = false;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::uint64_t nextSequence_ = 1;
    HookPass fixedStepPass_;
    HookPass framePass_;
    HookPass overlayPass_;
    // Moves on at each hooksMayWake, so a pass sees an object woken by an earlier one's hook.
    std::uint64_t wakeCount_ = 0;

    int buildDepth_ = 0;
    std::vector<Component*> pendingCreate_;
    std::vector<PendingStart> pendingStart_;
    std::vector<PendingStart> startBatch_;
    std::vector<SceneObject*> deleteQueue_;
    std::vector<SceneObject*> freeBatch_;

    Scheduler scheduler_;
    SceneRegistry scenes_;
    std::vector<std::unique_ptr<Template>> templates_;
    std::function<void()> sceneOpening_;
};

} // namespace rt
