/*
 * Collects the pressable objects in two passes: first the widget buttons, walking down from each
 * active canvas, then the world's colliders. Each candidate gets a screen rectangle and is kept
 * only if the engine's hit test at the rectangle's centre answers that same candidate, which drops
 * whatever is covered there. Labels come from a search of the object and its children.
 */
#include "runtime/ScreenButtons.h"

#include "runtime/Collider.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/Widgets.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {

// Depth first: the object's own text wins, then the first child subtree that has one. The pointer
// refers to the Text's own string, so it must not outlive it.
const std::string* shownText(const SceneObject& o) {
    if (const auto* t = o.get<Text>(); t && t->isActiveAndEnabled() && !t->text().empty()) {
        return &t->text();
    }
    for (int i = 0; i < o.childCount(); ++i) {
        if (const std::string* text = shownText(*o.child(i))) {
            return text;
        }
    }
    return nullptr;
}

// A collider's bounds on the screen, origin top-left, y down.
Rect screenBounds(Engine& engine, const Collider2D& c) {
    const SceneObject& o = c.object();
    Vec2 low{}, high{};
    if (const auto* box = dynamic_cast<const BoxCollider2D*>(&c)) {
        const Vec2 half{0.5f * box->size().x, 0.5f * box->size().y};
        const Vec3 a =
            o.transform().transformPoint({c.offset().x - half.x, c.offset().y - half.y, 0.0f});
        const Vec3 b =
            o.transform().transformPoint({c.offset().x + half.x, c.offset().y + half.y, 0.0f});
        // A negative scale swaps the transformed corners, so they are put back in order.
        low = {std::min(a.x, b.x), std::min(a.y, b.y)};
        high = {std::max(a.x, b.x), std::max(a.y, b.y)};
    } else if (const auto* circle = dynamic_cast<const CircleCollider2D*>(&c)) {
        const Vec3 centre = o.transform().transformPoint({c.offset().x, c.offset().y, 0.0f});
        const Vec3 s = o.transform().lossyScale();
        // The larger axis scale counts, sign ignored: radius 0.5 at scale (2, -3) gives 1.5.
        const float r = circle->radius() * std::max(std::abs(s.x), std::abs(s.y));
        low = {centre.x - r, centre.y - r};
        high = {centre.x + r, centre.y + r};
    }
    const Vec3 a = engine.camera().worldToScreen({low.x, low.y, 0.0f});
    const Vec3 b = engine.camera().worldToScreen({high.x, high.y, 0.0f});
    const float height = static_cast<float>(engine.screen().height());
    // Flips y: on a screen 800 high, a span from 100 to 300 above the bottom gets top 800 - 300 =
    // 500 and height 200.
    return {std::min(a.x, b.x), height - std::max(a.y, b.y), std::abs(b.x - a.x),
            std::abs(b.y - a.y)};
}

Vec2 centre(Rect r) {
    return {r.x + 0.5f * r.w, r.y + 0.5f * r.h};
}

} // namespace

void listScreenButtons(Engine& engine, std::vector<ScreenButton>& out, std::string_view skipTag) {
    out.clear();
    const float height = static_cast<float>(engine.screen().height());
    auto visit = [&](auto& self, SceneObject& o) -> void {
        // An inactive object ends the walk here, so its whole subtree is left out.
        if (!o.activeInHierarchy()) {
            return;
        }
        const auto* b = o.get<Button>();
        const auto* rect = o.get<WidgetRect>();
        if (b && rect && b->isActiveAndEnabled() && b->interactable()) {
            const Rect r = rect->pixelRect();
            if (engine.frontButtonAt(centre(r)) == b) {
                out.push_back({&o, shownText(o), r});
            }
        }
        for (int i = 0; i < o.childCount(); ++i) {
            self(self, *o.child(i));
        }
    };
    for (Canvas* c : engine.canvases().items()) {
        if (c->isActiveAndEnabled()) {
            visit(visit, c->object());
        }
    }
    for (Collider2D* c : engine.physics().colliders().items()) {
        if (!c->isActiveAndEnabled() || c->object().compareTag(skipTag)) {
            continue;
        }
        const Rect r = screenBounds(engine, *c);
        const Vec2 p = centre(r);
        // A collider that is neither box nor circle has zero width from screenBounds and is
        // dropped here. The hit test takes y up from the bottom, so the centre is flipped back.
        if (r.w > 0.0f && engine.colliderAtScreen({p.x, height - p.y, 0.0f}) == c) {
            out.push_back({&c->object(), shownText(c->object()), r});
        }
    }
}

} // namespace rt
