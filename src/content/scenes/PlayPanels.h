// The play scene's panels, built hidden: pause, lose, win and the tutorial (PlayPanels.cpp).
#pragma once

namespace rt {
class SceneObject;
class World;
} // namespace rt

class Timer;

namespace scenes {

void buildPlayPanels(rt::World& w, rt::SceneObject& canvas, Timer& timer);

} // namespace scenes
