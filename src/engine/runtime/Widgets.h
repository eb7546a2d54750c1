// Widgets on a screen-space canvas laid out for 720 x 1280 and scaled to the window.
//
// Canvas units: the canvas is scaled by min(width / 720, height / 1280), so the 720 x 1280 layout
// always fits and the longer side of another screen shape gains room; anchors spread it. A
// widget's rectangle: its anchor point in the parent's rectangle (0..1, from the bottom-left),
// plus its object's local position (canvas units, y up), minus its pivot; `fill` takes the whole
// parent rectangle instead. The object's scale scales it about the pivot.
//
// Widgets draw over the world in hierarchy order (canvases by sortOrder). A button is clicked by a
// press and a release both inside it while it is interactable and nothing in front covers it.
// A widget that takes presses (a panel's backdrop) hides what is drawn behind it inside its
// rectangle: the buttons before it and every collider are neither pressed nor found there.
#pragma once

#include "runtime/Callback.h"
#include "runtime/Component.h"
#include "runtime/Math.h"
#include "runtime/Registry.h"
#include "runtime/Sprite.h"

#include <cstdint>
#include <string>

namespace rt {

class Canvas : public Component {
public:
    static constexpr float kReferenceWidth = 720.0f;
    static constexpr float kReferenceHeight = 1280.0f;

    int sortOrder = 0;

    // Pixels per canvas unit, and the canvas rectangle in canvas units (y up, origin bottom-left).
    float scale() const;
    Vec2 size() const;

    std::size_t registryIndex_ = Registry<Canvas>::kNone;

protected:
    void onEnable() override;
    void onDisable() override;
};

class WidgetRect : public Component {
public:
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{100.0f, 100.0f};
    bool fill = false;
    // While active, every press inside the rectangle is this widget's or its front-most
    // children's.
    bool takesPresses = false;

    // In canvas units, y up, origin at the canvas's bottom-left corner.
    Rect canvasRect() const;
    // In screen pixels, y down, origin top-left (what backends draw).
    Rect pixelRect() const;
    Canvas* canvas() const;
};

class Graphic : public Component {
public:
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }

private:
    Color color_{};
};

enum class FillMethod { None, Horizontal, Vertical };

class Image : public Graphic {
public:
    const Sprite* sprite() const { return sprite_; }
    void setSprite(const Sprite* s) { sprite_ = s; }
    float fillAmount() const { return fill_; }
    // Kept within 0..1, so a slightly negative time leaves an empty bar, not a reversed one.
    void setFillAmount(float f);
    FillMethod fillMethod = FillMethod::None;

private:
    const Sprite* sprite_ = nullptr;
    float fill_ = 1.0f;
};

enum class TextAlign { Left, Center, Right };

class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void setText(std::string_view t);
    // Changes whenever the text does, so a backend re-renders it only then.
    std::uint32_t revision() const { return revision_; }

    std::string font = "Quicksand";
    float fontSize = 40.0f; // canvas units
    TextAlign align = TextAlign::Center;

private:
    std::string text_;
    std::uint32_t revision_ = 0;
};

class Button : public Component {
public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    Callback onClick;

    bool hit(Vec2 pixelTopLeft) const;

private:
    bool interactable_ = true;
};

} // namespace rt
