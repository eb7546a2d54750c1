// The component base that every game script derives from.
//
// Hooks, all optional, called by the World in this order of a component's life:
//   onCreate      once, when its object is first active (for a scene or template: after the
//                 whole build, so every component of a scene is created before any first frame)
//   onEnable      each time it becomes enabled on an active object (right after onCreate too)
//   onFirstFrame  once, in the frame after it was first enabled, before its first onFrame
//   onFixedStep   at 50 steps per second of game time, before onFrame
//   onPress       a press began on the collider of its object
//   onRelease     that press ended (wherever the pointer then is)
//   onFrame       every frame while enabled on an active object
//   onOverlay     once per frame, in the immediate-mode overlay pass
//   onDisable     when it stops being enabled or its object stops being active
//   onDestroy     when its object is freed (end of the frame of deletion, or a scene change)
//   onSceneOpened on every live component after a scene was opened
//   onBackground  the game goes to the background (focus lost, minimised, page hidden)
// Subclasses never call the base versions: they are empty.
#pragma once

#include "runtime/Callback.h"
#include "runtime/SceneObject.h"
#include "runtime/Sequence.h"

namespace rt {

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& object() const { return *object_; }
    Transform& transform() const { return object_->transform(); }
    World& world() const { return object_->world(); }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

    // Runs the sequence up to its first wait now (inside the caller), then keeps it on this
    // component: it resumes between frames and ends with the component's object.
    void startSequence(Sequence sequence);
    // Calls Method on this component after `seconds` of game time; dropped if the object goes.
    template <auto Method>
    void callAfter(double seconds) {
        using Self = typename MemberOf<decltype(Method)>::Class;
        callAfter(seconds, Callback::bind<Method>(static_cast<Self&>(*this)));
    }
    void callAfter(double seconds, Callback call);
    // Drops every delayed call of this component that has not fired yet.
    void cancelCalls();

protected:
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onFirstFrame() {}
    // The three hooks called every frame mark themselves when not overridden, so that the frame
    // loops skip them from then on: most components have none of them.
    virtual void onFixedStep() { noFixedStep_ = true; }
    virtual void onPress() {}
    virtual void onRelease() {}
    virtual void onFrame() { noFrame_ = true; }
    virtual void onOverlay() { noOverlay_ = true; }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onSceneOpened() {}
    virtual void onBackground() {}

private:
    friend class World;
    friend class SceneObject;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool enableSent_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool noFixedStep_ = false;
    bool noFrame_ = false;
    bool noOverlay_ = false;
};

} // namespace rt
