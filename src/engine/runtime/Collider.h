// 2D colliders and the point hit test.
//
// A collider is hit by a world point inside its shape (in its object's transform). Where several
// active colliders hold the point, the one drawn in front wins: its key is that of the first
// active sprite renderer on its object or below it (depth first), else its object's own depth on
// the default layer.
#pragma once

#include "runtime/Component.h"
#include "runtime/Math.h"
#include "runtime/Registry.h"

#include <cstdint>

namespace rt {

struct SortKey;

class Collider2D : public Component {
public:
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 o) {
        offset_ = o;
        shapeAt_ = 0;
    }
    virtual bool overlapPoint(Vec2 world) const = 0;
    SortKey frontKey() const;

    std::size_t registryIndex_ = Registry<Collider2D>::kNone;

protected:
    void onEnable() override;
    void onDisable() override;
    // Whether the world shape worked out last still holds: a hit test asks every collider, often
    // many times in a frame (a drag's path), while nothing moves in between.
    bool shapeKnown() const { return shapeAt_ == transform().changeCount(); }
    void shapeWorkedOut() const { shapeAt_ = transform().changeCount(); }
    void forgetShape() { shapeAt_ = 0; }

private:
    Vec2 offset_{};
    mutable std::uint64_t shapeAt_ = 0;
};

class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(Vec2 size) : size_(size) {}
    Vec2 size() const { return size_; }
    void setSize(Vec2 s) { size_ = s; }
    bool overlapPoint(Vec2 world) const override;

private:
    Vec2 size_{1.0f, 1.0f};
};

class CircleCollider2D : public Collider2D {
public:
    CircleCollider2D() = default;
    explicit CircleCollider2D(float radius) : radius_(radius) {}
    float radius() const { return radius_; }
    void setRadius(float r) {
        radius_ = r;
        forgetShape();
    }
    bool overlapPoint(Vec2 world) const override;

private:
    float radius_ = 0.5f;
    mutable Vec3 worldCentre_{};
    mutable float worldRadius_ = 0.0f;
};

class Physics2D {
public:
    // The front-most active collider holding the point, or null.
    Collider2D* overlapPoint(Vec2 world) const;
    Registry<Collider2D>& colliders() { return colliders_; }

private:
    Registry<Collider2D> colliders_;
};

} // namespace rt
