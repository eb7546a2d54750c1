/*
 * Registers colliders with the physics while they are enabled and finds the front-most one under a
 * world point. Physics2D asks each registered collider for its shape test first and works out a
 * sort key only for those hit.
 */
#include "runtime/Collider.h"

#include "runtime/Engine.h"
#include "runtime/Renderers.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {

const SpriteRenderer* firstRenderer(const SceneObject& o) {
    if (const auto* r = o.get<SpriteRenderer>(); r && r->isActiveAndEnabled()) {
        return r;
    }
    for (int i = 0; i < o.childCount(); ++i) {
        if (const SpriteRenderer* r = firstRenderer(*o.child(i))) {
            return r;
        }
    }
    return nullptr;
}

} // namespace

SortKey Collider2D::frontKey() const {
    if (const SpriteRenderer* r = firstRenderer(object())) {
        return r->sortKey();
    }
    // With nothing drawn, the sequence number still separates two objects of equal depth.
    return {engine().sortingLayers().defaultId(), 0, transform().position().z,
            object().sequenceNumber()};
}

void Collider2D::onEnable() {
    engine().physics().colliders().add(this, registryIndex_);
}

void Collider2D::onDisable() {
    engine().physics().colliders().remove(registryIndex_);
}

bool BoxCollider2D::overlapPoint(Vec2 world) const {
    // The point takes the object's own depth, so the test runs in the object's plane; points on
    // the edge count as inside.
    const Vec3 local =
        transform().inverseTransformPoint({world.x, world.y, transform().position().z});
    const Vec2 o = offset();
    return std::abs(local.x - o.x) <= 0.5f * size_.x && std::abs(local.y - o.y) <= 0.5f * size_.y;
}

bool CircleCollider2D::overlapPoint(Vec2 world) const {
    // The world shape is kept until the transform, radius or offset changes.
    if (!shapeKnown()) {
        worldCentre_ = transform().transformPoint({offset().x, offset().y, 0.0f});
        const Vec3 s = transform().lossyScale();
        // The larger axis wins, so the shape stays a circle: radius 0.5 at scale (2, -3) gives
        // 1.5.
        worldRadius_ = radius_ * std::max(std::abs(s.x), std::abs(s.y));
        shapeWorkedOut();
    }
    const float r = worldRadius_;
    const float dx = world.x - worldCentre_.x;
    const float dy = world.y - worldCentre_.y;
    return dx * dx + dy * dy <= r * r;
}

Collider2D* Physics2D::overlapPoint(Vec2 world) const {
    Collider2D* best = nullptr;
    SortKey bestKey{};
    for (Collider2D* c : colliders_.items()) {
        if (!c->isActiveAndEnabled() || !c->overlapPoint(world)) {
            continue;
        }
        const SortKey key = c->frontKey();
        if (!best || SortKey::behind(bestKey, key)) {
            best = c;
            bestKey = key;
        }
    }
    return best;
}

} // namespace rt
