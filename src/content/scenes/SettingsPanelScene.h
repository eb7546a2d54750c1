// The settings panel as the title and the play build it: a card over a dimmed screen with the
// volumes, vibration, reduced motion and the clock, and the gear that opens it.
#pragma once

#include "runtime/Math.h"

class SettingsPanel;

namespace rt {
class Button;
class SceneObject;
class World;
} // namespace rt

namespace scenes {

// Built hidden under `canvas` (in front of what was built before it); `inPlay` when it opens
// over a play's pause panel.
SettingsPanel& buildSettingsPanel(rt::World& w, rt::SceneObject& canvas, bool inPlay);

// The gear under `parent`, placed by its centre in the parent's pixels from its top-left (or
// from `anchor`, 0..1 of the parent, y up), that opens `panel`.
rt::Button& settingsButton(rt::World& w, rt::SceneObject& parent, rt::Vec2 anchor,
                           rt::Vec2 fromAnchor, float side, SettingsPanel& panel);

} // namespace scenes
