#include "scenes/PlayWidgets.h"

#include "runtime/Animation.h"
#include "runtime/World.h"
#include "scenes/Builders.h"
#include "scenes/Clips.h"

namespace scenes {

// A widget placed by its centre, in canvas units from the top-left of its parent's rectangle.
rt::SceneObject& widget(rt::World& w, const char* name, rt::SceneObject& parent, rt::Vec2 centre,
                        rt::Vec2 size) {
    auto& o = w.create(name, &parent);
    widgetRect(o, {0.0f, 1.0f}, {centre.x, -centre.y}, size);
    return o;
}

rt::Image& image(rt::SceneObject& o, assets::Name art) {
    auto& i = o.add<rt::Image>();
    i.setSprite(sprite(art));
    return i;
}

rt::Text& text(rt::SceneObject& o, const char* initial, float size, rt::TextAlign align,
               rt::Color colour) {
    auto& t = o.add<rt::Text>();
    t.setText(initial);
    t.fontSize = size;
    t.align = align;
    t.setColor(colour);
    return t;
}

// A panel: a full-screen holder (inactive until the timer shows it) that dims the play behind a
// centred card and takes every press, so nothing under it is played; returns the card, on which
// elements are placed in its own pixels.
rt::SceneObject& panel(rt::World& w, const char* name, rt::SceneObject& canvas, assets::Name art,
                       rt::Vec2 size, rt::SceneObject*& holder) {
    holder = &w.create(name, &canvas);
    auto& cover = holder->add<rt::WidgetRect>();
    cover.fill = true;
    cover.takesPresses = true;
    auto& dim = w.create("Dim", holder);
    dim.add<rt::WidgetRect>().fill = true;
    image(dim, assets::kFadePicture).setColor({1.0f, 1.0f, 1.0f, 0.55f});
    auto& card = w.create("Card", holder);
    auto& r = card.add<rt::WidgetRect>();
    r.size = size;
    image(card, art);
    holder->setActive(false);
    return card;
}

// A widget button named as the dispatcher knows it; its handler is bound with the menus.
rt::Button& button(rt::World& w, const char* name, rt::SceneObject& card, assets::Name art,
                   rt::Vec2 centre, float side) {
    auto& o = widget(w, name, card, centre, {side, side});
    image(o, art);
    auto& anim = o.add<rt::Animation>();
    anim.playOnEnable = false;
    anim.addClip(clips::buttonTap());
    return o.add<rt::Button>();
}

} // namespace scenes
