// The widgets the play scene's screens are made of: a widget placed by its centre, a picture on
// it, a text, a panel that dims the play and takes every press, and a tapped button named as
// the dispatcher knows it. Shared by the HUD and the panels.
#pragma once

#include "runtime/Widgets.h"
#include "scenes/AssetNames.h"

namespace rt {
class Button;
class SceneObject;
class World;
} // namespace rt

namespace scenes {

// A widget placed by its centre, in canvas units from the top-left of its parent's rectangle.
rt::SceneObject& widget(rt::World& w, const char* name, rt::SceneObject& parent, rt::Vec2 centre,
                        rt::Vec2 size);

rt::Image& image(rt::SceneObject& o, assets::Name art);

rt::Text& text(rt::SceneObject& o, const char* initial, float size, rt::TextAlign align,
               rt::Color colour = {0.29f, 0.18f, 0.1f, 1.0f});

// A panel: a full-screen holder (inactive until the timer shows it) that dims the play behind a
// centred card and takes every press, so nothing under it is played; returns the card, on which
// elements are placed in its own pixels.
rt::SceneObject& panel(rt::World& w, const char* name, rt::SceneObject& canvas, assets::Name art,
                       rt::Vec2 size, rt::SceneObject*& holder);

// A widget button named as the dispatcher knows it; its handler is bound with the menus.
rt::Button& button(rt::World& w, const char* name, rt::SceneObject& card, assets::Name art,
                   rt::Vec2 centre, float side = 120.0f);

} // namespace scenes
