/*
 * Turns a finished sheet layout into scene objects when the registered scene is opened. Backdrop,
 * plates, outlines and pictures become world sprites, while strips and texts become widgets on one
 * canvas. Both start from the same sheet rectangles, but through different conversions: toWorld
 * measures from the middle of the screen and widget from its bottom left corner. Sorting orders
 * stack the sprites, with the backdrop at -20, plates and outlines at -10 and pictures at 0.
 */
#include "SheetScene.h"

#include "runtime/Engine.h"

#include <cstdio>

namespace contactsheet {

namespace {

using rt::engine;

// Must equal the constant of the same name in main.cpp, which turns sprite sizes into the layout's
// pixels. If the two differed, pictures would no longer come out at scale 1.
constexpr float kDesignPixelsPerUnit = 128.0f;

const rt::Color kPlate{1.0f, 1.0f, 1.0f, 0.22f};
const rt::Color kMissingPlate{0.72f, 0.12f, 0.1f, 0.55f};
const rt::Color kOutline{0.22f, 0.12f, 0.06f, 0.6f};
const rt::Color kStrip{0.22f, 0.12f, 0.06f, 0.78f};
const rt::Color kInk{1.0f, 0.97f, 0.88f, 1.0f};
const rt::Color kMissingInk{1.0f, 0.9f, 0.86f, 1.0f};

// Sheet pixels (top-left, y down) to world units at the design scale, camera on the origin.
rt::Vec3 toWorld(rt::Vec2 px) {
    // On a 1440 x 900 screen, pixel (848, 450) is 128 right of the middle and gives (1, 0), while
    // the top left corner gives (-5.625, 3.516).
    const float w = static_cast<float>(engine().screen().width());
    const float h = static_cast<float>(engine().screen().height());
    return {(px.x - 0.5f * w) / kDesignPixelsPerUnit, (0.5f * h - px.y) / kDesignPixelsPerUnit,
            0.0f};
}

rt::Vec2 centre(const rt::Rect& r) {
    return {r.x + 0.5f * r.w, r.y + 0.5f * r.h};
}

// A sprite scaled so that its bounds cover `r` (scale 1 for a picture at its own size).
void placeSprite(rt::World& w, const rt::Sprite* s, const rt::Rect& r, int order, rt::Color c) {
    auto& o = w.create(s->name);
    const rt::Vec2 sx{r.w / (s->size.x * kDesignPixelsPerUnit),
                      r.h / (s->size.y * kDesignPixelsPerUnit)};
    const rt::Vec3 at = toWorld(centre(r));
    // The object's position is where the pivot goes, so a pivot off the middle has to be offset to
    // keep the picture centred in r. With pivot (0.5, 0) the object sits half the scaled height
    // below the centre.
    o.transform().setLocalPosition({at.x + (s->pivot.x - 0.5f) * s->size.x * sx.x,
                                    at.y + (s->pivot.y - 0.5f) * s->size.y * sx.y, 0.0f});
    o.transform().setLocalScale({sx.x, sx.y, 1.0f});
    auto& renderer = o.add<rt::SpriteRenderer>(s);
    renderer.setSortingOrder(order);
    renderer.setColor(c);
}

// A widget covering `r` in sheet pixels.
rt::SceneObject& widget(rt::World& w, rt::SceneObject& canvas, const rt::Rect& r) {
    // Widget units are screen pixels divided by the canvas scale, so dividing here cancels the
    // scaling. The y is that of the rectangle's bottom edge counted upwards: on a 900 px screen, a
    // strip at y 24 and 56 high sits at 820 px.
    const float k = canvas.get<rt::Canvas>()->scale();
    const float h = static_cast<float>(engine().screen().height());
    auto& o = w.create("Widget", &canvas);
    auto& rect = o.add<rt::WidgetRect>();
    rect.anchor = {0.0f, 0.0f};
    rect.pivot = {0.0f, 0.0f};
    rect.size = {r.w / k, r.h / k};
    o.transform().setLocalPosition({r.x / k, (h - r.y - r.h) / k, 0.0f});
    return o;
}

void text(rt::World& w, rt::SceneObject& canvas, const rt::Rect& r, const std::string& content,
          const char* font, float pixels, rt::Color colour, rt::TextAlign align) {
    auto& t = widget(w, canvas, r).add<rt::Text>();
    t.setText(content);
    t.font = font;
    // Divided by the scale like the rectangle, so that pixels is the size on the sheet.
    t.fontSize = pixels / canvas.get<rt::Canvas>()->scale();
    t.align = align;
    t.setColor(colour);
}

void strip(rt::World& w, rt::SceneObject& canvas, const rt::Rect& r, rt::Color colour) {
    widget(w, canvas, r).add<rt::Image>().setColor(colour);
}

// A one-pixel line just outside `r`, so that each picture's bounds show.
void outline(rt::World& w, const rt::Sprite& plate, const rt::Rect& r) {
    // The horizontal lines take in the corners and the vertical ones stop short of them. The
    // colour is translucent, so a corner drawn twice would show darker. A 50 x 40 picture at (100,
    // 100) gets its top line at y 99, from x 99 to 151.
    const rt::Rect sides[] = {{r.x - 1.0f, r.y - 1.0f, r.w + 2.0f, 1.0f},
                              {r.x - 1.0f, r.y + r.h, r.w + 2.0f, 1.0f},
                              {r.x - 1.0f, r.y, 1.0f, r.h},
                              {r.x + r.w, r.y, 1.0f, r.h}};
    for (const rt::Rect& side : sides) {
        // Shares the plate's order, which does no harm because the lines lie outside the plate and
        // never overlap it.
        placeSprite(w, &plate, side, -10, kOutline);
    }
}

std::string sizeText(rt::Vec2 size) {
    char s[48];
    std::snprintf(s, sizeof s, "%.0f x %.0f", size.x, size.y);
    return s;
}

void tileBackdrop(rt::World& w, const rt::Sprite* backdrop, const Sheet& sheet) {
    const float tw = backdrop->size.x * kDesignPixelsPerUnit;
    const float th = backdrop->size.y * kDesignPixelsPerUnit;
    // Tiles start at the top left and the last ones may run past the right and bottom edges. The
    // backdrop needs a size above zero for the loops to advance.
    for (float y = 0.0f; y < static_cast<float>(sheet.height); y += th) {
        for (float x = 0.0f; x < static_cast<float>(sheet.width); x += tw) {
            placeSprite(w, backdrop, {x, y, tw, th}, -20, {});
        }
    }
}

void build(rt::World& w, const Sheet& sheet, const rt::Sprite* backdrop, const std::string& title) {
    const float height = static_cast<float>(sheet.height);
    // The orthographic size is half the visible height in world units: a sheet 1800 px high gives
    // 900 / 128 = 7.03.
    engine().camera().setOrthographicSize(0.5f * height / kDesignPixelsPerUnit);
    engine().camera().setPosition({0.0f, 0.0f, -10.0f});
    if (backdrop) {
        tileBackdrop(w, backdrop, sheet);
    }
    // No page: drawn as a flat quad of its renderer's colour.
    const rt::Sprite& plate = engine().sprites().add({.name = "contactsheet.plate"});

    // The canvas component has to exist before the first strip or text, because widget reads its
    // scale.
    auto& canvas = w.create("Canvas");
    canvas.add<rt::Canvas>();
    strip(w, canvas, sheet.title, kStrip);
    text(w, canvas, {sheet.title.x + 16.0f, sheet.title.y, sheet.title.w - 32.0f, sheet.title.h},
         title, "Quicksand", 30.0f, kInk, rt::TextAlign::Left);
    for (const Header& h : sheet.headers) {
        strip(w, canvas, h.bounds, kStrip);
        text(w, canvas, {h.bounds.x + 16.0f, h.bounds.y, h.bounds.w - 32.0f, h.bounds.h}, h.title,
             "Quicksand", 24.0f, kInk, rt::TextAlign::Left);
    }

    for (const Cell& c : sheet.cells) {
        // From here on the lookup's result decides, not the present flag: plate colour, picture,
        // label text and ink all follow s, so they cannot disagree.
        const rt::Sprite* s = c.entry.present ? engine().sprites().find(c.entry.name) : nullptr;
        placeSprite(w, &plate, c.picture, -10, s ? kPlate : kMissingPlate);
        outline(w, plate, c.picture);
        if (s) {
            placeSprite(w, s, c.picture, 0, {});
        } else {
            text(w, canvas, c.picture, "missing", "Quicksand", 22.0f, kMissingInk,
                 rt::TextAlign::Center);
        }
        strip(w, canvas, c.label, kStrip);
        // Name above, size below. With a 40 px label the name's box covers 1 to 21 and the size's
        // 19 to 39, which draws the two lines a little closer together.
        const float half = 0.5f * c.label.h;
        text(w, canvas, {c.label.x, c.label.y + 1.0f, c.label.w, half}, c.entry.name, "Quicksand",
             16.0f, kInk, rt::TextAlign::Center);
        text(w, canvas, {c.label.x, c.label.y + half - 1.0f, c.label.w, half},
             s ? sizeText(c.entry.size) : "no picture", "Quicksand-Medium", 13.0f,
             s ? kInk : kMissingInk, rt::TextAlign::Center);
    }
}

} // namespace

void registerSheetScene(rt::World& world, const Sheet& sheet, const rt::Sprite* backdrop,
                        std::string title) {
    // Nothing is built until the scene opens. The title is moved into the callback, but the sheet
    // and the backdrop are held by reference and pointer, so both must still be there at that
    // moment.
    world.registerScene(kSheetScene, [&sheet, backdrop, title = std::move(title)](rt::World& w) {
        build(w, sheet, backdrop, title);
    });
}

} // namespace contactsheet
