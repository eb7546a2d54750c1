// What the game's scripts and scene builders see of their engine: its world, input, time,
// random numbers, preference store, audio, screen and camera, sprites, physics queries, overlay
// and ad network, and the few engine-wide questions and requests below. Logging is rt::log
// (Log.h). Each call returns the one running engine's facility; include the facility's own
// header to use it. Only backends, drivers and tests include the engine itself (Engine.h).
// Main thread only.
#pragma once

#include "runtime/Math.h"

#include <memory>

namespace rt {

class AudioLibrary;
class GameSlot;
class AudioOut;
class Camera;
class Device;
class Input;
class Overlay;
class Physics2D;
class PreferenceStore;
class Random;
class SceneObject;
class Screen;
class SpriteLibrary;
class Time;
class World;
namespace ads {
class AdNetwork;
}

namespace services {

World& world();
Input& input();
Time& time();
Random& random();
PreferenceStore& prefs();
AudioOut& audio();
AudioLibrary& audioClips();
Screen& screen();
Camera& camera();
SpriteLibrary& sprites();
Physics2D& physics();
Overlay& overlay();
Device& device();
ads::AdNetwork& ads();
// The game's own state kept by the engine (Engine.h); null until the game hands it one.
GameSlot* game();
void setGame(std::unique_ptr<GameSlot> game);

// The object whose collider is front-most under a screen point (pixels from the bottom-left);
// null when none, or when a widget that takes presses covers the point.
SceneObject* objectAtScreen(Vec3 screenPosition);
// A shown widget that takes presses (a panel) covers the screen point.
bool widgetTakesPressAt(Vec3 screenPosition);
// Saves the store and asks the backend to end its loop.
void quit();

} // namespace services
} // namespace rt
