/*
 * Layout is computed on demand from the screen size and the object tree; no rectangle is stored,
 * so each call walks up the parents again. canvasRect() starts from the parent's rectangle,
 * pixelRect() turns the result into pixels, and Button::hit() tests a point against that.
 */
#include "runtime/Widgets.h"

#include "runtime/Engine.h"

#include <algorithm>

namespace rt {

// A 1440 x 1280 window gives min(2, 1) = 1, and size() is then 1440 x 1280 units.
float Canvas::scale() const {
    const Screen& s = engine().screen();
    return std::min(static_cast<float>(s.width()) / kReferenceWidth,
                    static_cast<float>(s.height()) / kReferenceHeight);
}

Vec2 Canvas::size() const {
    const Screen& s = engine().screen();
    const float k = scale();
    return {static_cast<float>(s.width()) / k, static_cast<float>(s.height()) / k};
}

void Canvas::onEnable() {
    engine().canvases().add(this, registryIndex_);
}

void Canvas::onDisable() {
    engine().canvases().remove(registryIndex_);
}

Canvas* WidgetRect::canvas() const {
    for (SceneObject* o = &object(); o; o = o->parent()) {
        if (auto* c = o->get<Canvas>()) {
            return c;
        }
    }
    return nullptr;
}

Rect WidgetRect::canvasRect() const {
    Rect parentRect{};
    SceneObject* parent = object().parent();
    // Only the direct parent counts: if it has no WidgetRect, the whole canvas is used even when a
    // grandparent has one. Without a canvas the parent rectangle is empty at the origin.
    const WidgetRect* parentWidget = parent ? parent->get<WidgetRect>() : nullptr;
    if (parentWidget) {
        parentRect = parentWidget->canvasRect();
    } else if (const Canvas* c = canvas()) {
        const Vec2 s = c->size();
        parentRect = {0.0f, 0.0f, s.x, s.y};
    }
    if (fill) {
        return parentRect;
    }
    const Vec3 local = transform().localPosition();
    const Vec3 scale = transform().localScale();
    const float w = size.x * scale.x;
    const float h = size.y * scale.y;
    // In a 720 wide parent at x 0, anchor 0.5 and local x 0 put the pivot at 360; with width 100
    // and pivot 0.5 the left edge is 310.
    const float px = parentRect.x + anchor.x * parentRect.w + local.x;
    const float py = parentRect.y + anchor.y * parentRect.h + local.y;
    return {px - pivot.x * w, py - pivot.y * h, w, h};
}

Rect WidgetRect::pixelRect() const {
    const Canvas* c = canvas();
    const float k = c ? c->scale() : 1.0f;
    const Rect r = canvasRect();
    const float screenHeight = static_cast<float>(engine().screen().height());
    // The top edge, r.y + r.h, becomes y: at scale 1 on a 1280 high screen, a widget at y 0 with
    // height 100 starts at pixel row 1180.
    return {r.x * k, screenHeight - (r.y + r.h) * k, r.w * k, r.h * k};
}

void Image::setFillAmount(float f) {
    fill_ = std::clamp(f, 0.0f, 1.0f);
}

void Text::setText(std::string_view t) {
    if (t == text_) {
        return;
    }
    text_.assign(t.data(), t.size());
    ++revision_;
}

// Tests the rectangle only, not interactable_; without a WidgetRect nothing hits.
bool Button::hit(Vec2 pixelTopLeft) const {
    const auto* r = object().get<WidgetRect>();
    return r && r->pixelRect().contains(pixelTopLeft);
}

} // namespace rt
