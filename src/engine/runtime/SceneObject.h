// Scene objects: a transform, a name, a tag, an active flag and components.
//
// Ownership: the World owns every object. A raw pointer to an object stays valid until the end
// of the frame in which the object is deleted; keep an ObjectRef when you need to hold on longer,
// it reads as null once the object is gone.
//
// Transforms are 2D with depth: position (x, y, z), a rotation about z taken from Euler angles
// (x and y angles are stored but do not turn anything), and a scale. A smaller z is nearer the
// viewer. Children keep their parent's placement: world = parent's world ∘ local.
//
// A transform keeps its world position, angles and scale once worked out, until any transform of
// its world changes: a hit test or a frame's drawing asks for the same ones many times, and each
// would otherwise walk up the parents again (and again for each parent).
#pragma once

#include "runtime/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class Component;
class SceneObject;
class World;

// A weak reference to a scene object: null once the object has been freed.
class ObjectRef {
public:
    ObjectRef() = default;
    explicit ObjectRef(const SceneObject* object);
    SceneObject* get() const;
    explicit operator bool() const { return get() != nullptr; }
    SceneObject* operator->() const { return get(); }
    friend bool operator==(const ObjectRef&, const ObjectRef&) = default;

private:
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

// Counts the changes to the transforms of one world; what a transform worked out holds as long as
// the count has not moved on.
struct TransformClock {
    std::uint64_t now = 1;
};

class Transform {
public:
    Transform(SceneObject& owner, TransformClock& clock) : owner_(owner), clock_(clock) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return owner_; }
    // Moves on whenever any transform of the world changes: what was worked out from world values
    // at one count holds while the count stays.
    std::uint64_t changeCount() const { return clock_.now; }

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        changed();
    }
    Vec3 localEulerAngles() const { return localEuler_; }
    void setLocalEulerAngles(Vec3 degrees) {
        localEuler_ = degrees;
        changed();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        changed();
    }

    Vec3 position() const;
    void setPosition(Vec3 world);
    Vec3 eulerAngles() const;
    void setEulerAngles(Vec3 worldDegrees);
    // The scale the object is drawn with: the product of its own and its parents' scales.
    Vec3 lossyScale() const;

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

    Transform* parent() const { return parent_; }
    // keepWorld: the object keeps its world placement and its local values change to match.
    void setParent(Transform* parent, bool keepWorld = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const;
    Transform* find(std::string_view childName) const;
    int siblingIndex() const;

private:
    friend class World;
    // A world value worked out at a count of the clock.
    struct Known {
        std::uint64_t at = 0;
        Vec3 value{};
    };

    void changed() { ++clock_.now; }

    SceneObject& owner_;
    TransformClock& clock_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1.0f, 1.0f, 1.0f};
    mutable Known position_;
    mutable Known euler_;
    mutable Known scale_;
};

class SceneObject {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    World& world() const { return world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string_view tag) { tag_ = tag; }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    // Active and every parent active, and not deleted.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool isDeleted() const { return deleted_; }

    // Adds a component. While a scene or template is being built its created hook waits until the
    // whole build is done, so the builder can fill its fields first.
    template <class T, class... Args>
    T& add(Args&&... args);
    template <class T>
    T* get() const;
    template <class T>
    T* getInChildren() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    SceneObject* parent() const;
    int childCount() const { return transform_.childCount(); }
    SceneObject* child(int index) const;
    SceneObject* findChild(std::string_view childName) const;
    void setParent(SceneObject* parent, bool keepWorld = true);

    ObjectRef ref() const { return ObjectRef(this); }
    std::uint32_t slot() const { return slot_; }
    std::uint32_t generation() const { return generation_; }
    // Creation order: ties in drawing and hit testing go to the object created later.
    std::uint64_t sequenceNumber() const { return sequence_; }

private:
    friend class World;
    friend class Component; // enabling one clears quietHooks_
    friend class ObjectRef;
    Component& attach(std::unique_ptr<Component> component);

    World& world_;
    Transform transform_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool deleted_ = false;
    bool keepOnLoad_ = false;
    // Bits of the per-frame hooks (World::kQuiet*) that none of the components leaves non-empty.
    std::uint8_t quietHooks_ = 0;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
    std::uint64_t sequence_ = 0;
};

template <class T, class... Args>
T& SceneObject::add(Args&&... args) {
    return static_cast<T&>(attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* SceneObject::get() const {
    for (const auto& c : components_) {
        if (auto* typed = dynamic_cast<T*>(c.get())) {
            return typed;
        }
    }
    return nullptr;
}

template <class T>
T* SceneObject::getInChildren() const {
    if (T* own = get<T>()) {
        return own;
    }
    for (int i = 0; i < childCount(); ++i) {
        if (T* found = child(i)->getInChildren<T>()) {
            return found;
        }
    }
    return nullptr;
}

} // namespace rt
