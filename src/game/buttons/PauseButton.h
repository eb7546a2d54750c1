// A pause button on a 2D collider: the click and "ButtonPress" when pressed, "ButtonUp" when let
// go, and the pause when let go over the button itself (sliding off first cancels it). The
// widgets' own button, which runs a bound call when clicked, is rt::Button.
//
// The play scene's own pause control is the HUD's widget, bound to EffectSpawner::PauseGame: a
// collider there would be pressed together with the widgets over it. This script serves a pause
// button drawn in the world.
#pragma once

#include "runtime/Component.h"

#include <string_view>

class PauseButton : public rt::Component {
public:
    static constexpr std::string_view PRESS_CLIP = "ButtonPress";
    static constexpr std::string_view UP_CLIP = "ButtonUp";

protected:
    void onPress() override;
    void onRelease() override;

private:
    void play(std::string_view clip);

    // What the release landed on; only this frame's object, never kept.
    rt::SceneObject* tmp = nullptr;
};
