/*
 * Works out world placement on demand by walking up the parents, and links objects to their World.
 * Each Transform stamps its cached world values with the count of a clock shared by its whole
 * world; a change to any transform moves the count, which outdates all the caches at once.
 * SceneObject passes hierarchy calls on to its Transform and tells the World about changes to
 * activity and components.
 */
#include "runtime/SceneObject.h"

#include "runtime/Component.h"
#include "runtime/World.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {

// Positive angles turn x towards y: (1, 0) by 90 degrees gives (0, 1).
Vec2 rotate(Vec2 v, float degrees) {
    const float r = degrees * kDegToRad;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// A zero scale has no inverse; answering 0 keeps infinities and NaN out of the stored local
// values.
float safeDivide(float a, float b) {
    return b == 0.0f ? 0.0f : a / b;
}

} // namespace

// --- ObjectRef --------------------------------------------------------------------------------

ObjectRef::ObjectRef(const SceneObject* object) {
    if (object) {
        slot_ = object->slot_;
        generation_ = object->generation_;
    }
}

SceneObject* ObjectRef::get() const {
    // Slot 0 stands for no object. Other slots are looked up in the current World, so without one
    // every reference reads as null.
    if (slot_ == 0) {
        return nullptr;
    }
    World* world = World::current();
    return world ? world->resolve(slot_, generation_) : nullptr;
}

// --- Transform --------------------------------------------------------------------------------

Vec3 Transform::transformPoint(Vec3 local) const {
    // Scale, then turn, then move; z is scaled and moved but not turned. With scale 2, angle 90
    // and origin (10, 0), local (1, 0) becomes (2, 0), (0, 2), then (10, 2).
    const Vec3 s = lossyScale();
    const Vec2 turned = rotate({local.x * s.x, local.y * s.y}, eulerAngles().z);
    const Vec3 origin = position();
    return {origin.x + turned.x, origin.y + turned.y, origin.z + local.z * s.z};
}

// Undoes transformPoint() in reverse order: (10, 2) goes back through (0, 2) and (2, 0) to (1, 0).
// An axis with zero scale comes back as 0.
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    const Vec3 origin = position();
    const Vec3 s = lossyScale();
    const Vec2 unturned = rotate({world.x - origin.x, world.y - origin.y}, -eulerAngles().z);
    return {safeDivide(unturned.x, s.x), safeDivide(unturned.y, s.y),
            safeDivide(world.z - origin.z, s.z)};
}

Vec3 Transform::position() const {
    if (!parent_) {
        return localPosition_;
    }
    // The clock starts at 1 and a fresh stamp is 0, so a value never worked out cannot pass for a
    // known one.
    if (position_.at != clock_.now) {
        position_ = {clock_.now, parent_->transformPoint(localPosition_)};
    }
    return position_.value;
}

void Transform::setPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
    changed();
}

Vec3 Transform::eulerAngles() const {
    if (!parent_) {
        return localEuler_;
    }
    if (euler_.at != clock_.now) {
        const Vec3 p = parent_->eulerAngles();
        // Angles add up per axis and are not wrapped: 270 under a parent at 180 reads 450.
        euler_ = {clock_.now, {p.x + localEuler_.x, p.y + localEuler_.y, p.z + localEuler_.z}};
    }
    return euler_.value;
}

void Transform::setEulerAngles(Vec3 worldDegrees) {
    if (!parent_) {
        localEuler_ = worldDegrees;
    } else {
        const Vec3 p = parent_->eulerAngles();
        localEuler_ = {worldDegrees.x - p.x, worldDegrees.y - p.y, worldDegrees.z - p.z};
    }
    changed();
}

Vec3 Transform::lossyScale() const {
    if (!parent_) {
        return localScale_;
    }
    if (scale_.at != clock_.now) {
        const Vec3 p = parent_->lossyScale();
        scale_ = {clock_.now, {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z}};
    }
    return scale_.value;
}

void Transform::setParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) {
        return;
    }
    // Starts at the new parent itself, so making an object its own parent is refused too.
    for (Transform* p = parent; p; p = p->parent_) {
        if (p == this) {
            return; // an object cannot become its own descendant
        }
    }
    // Read before the links change, since afterwards these would be worked out through the new
    // parent.
    const Vec3 worldPosition = position();
    const Vec3 worldEuler = eulerAngles();
    const Vec3 worldScale = lossyScale();
    if (parent_) {
        std::erase(parent_->children_, this);
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
    }
    // New links alone change the world values here and below, so the count must move even when
    // keepWorld is false.
    changed();
    if (keepWorld) {
        setPosition(worldPosition);
        setEulerAngles(worldEuler);
        // A world scale of 2 under a parent of 4 becomes 0.5 locally. No changed() is needed after
        // this write: setEulerAngles() has just moved the count and nothing has cached this scale
        // since. Keep it so if the steps are reordered.
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1.0f, 1.0f, 1.0f};
        localScale_ = {safeDivide(worldScale.x, ps.x), safeDivide(worldScale.y, ps.y),
                       safeDivide(worldScale.z, ps.z)};
    }
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::find(std::string_view childName) const {
    // Looks at direct children only; of several with the same name the earliest in the list wins.
    for (Transform* c : children_) {
        if (c->owner_.name() == childName) {
            return c;
        }
    }
    return nullptr;
}

int Transform::siblingIndex() const {
    if (!parent_) {
        return 0;
    }
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// --- SceneObject ------------------------------------------------------------------------------

SceneObject::SceneObject(World& world, std::string name)
    : world_(world), transform_(*this, world.transformClock()), name_(std::move(name)) {}

// Defined here because the header only declares Component, and destroying the owned components
// needs the full type.
SceneObject::~SceneObject() = default;

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    world_.activityChanged(*this);
}

Component& SceneObject::attach(std::unique_ptr<Component> component) {
    // Taken before the pointer is moved away. It stays good as components_ grows, because the
    // vector moves only the pointers.
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    quietHooks_ = 0; // the newcomer's hooks are not known yet
    // Told last, when the component already knows its object and is in the list.
    world_.componentAdded(c);
    return c;
}

SceneObject* SceneObject::parent() const {
    return transform_.parent() ? &transform_.parent()->object() : nullptr;
}

SceneObject* SceneObject::child(int index) const {
    Transform* t = transform_.child(index);
    return t ? &t->object() : nullptr;
}

SceneObject* SceneObject::findChild(std::string_view childName) const {
    Transform* t = transform_.find(childName);
    return t ? &t->object() : nullptr;
}

void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
    transform_.setParent(parent ? &parent->transform() : nullptr, keepWorld);
    // A different parent can change whether this object is active in the hierarchy, even though
    // its own flag stays the same.
    world_.activityChanged(*this);
}

} // namespace rt
