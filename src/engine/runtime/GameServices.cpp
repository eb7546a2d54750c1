/*
 * Forwards each call to the current engine and keeps nothing itself, so an engine must exist
 * before any of these functions is used.
 */
#include "runtime/GameServices.h"

#include "runtime/Engine.h"

#include <utility>

namespace rt::services {

World& world() {
    return engine().world();
}
Input& input() {
    return engine().input();
}
Time& time() {
    return engine().time();
}
Random& random() {
    return engine().random();
}
// Do not keep the reference across Engine::reloadPrefs(), which ends the old store's life.
PreferenceStore& prefs() {
    return engine().prefs();
}
AudioOut& audio() {
    return engine().audio();
}
AudioLibrary& audioClips() {
    return engine().audioClips();
}
Screen& screen() {
    return engine().screen();
}
Camera& camera() {
    return engine().camera();
}
SpriteLibrary& sprites() {
    return engine().sprites();
}
Physics2D& physics() {
    return engine().physics();
}
GameSlot* game() {
    return engine().game();
}
// The engine takes ownership, and a state set earlier is destroyed.
void setGame(std::unique_ptr<GameSlot> game) {
    engine().setGame(std::move(game));
}
Overlay& overlay() {
    return engine().overlay();
}
Device& device() {
    return engine().device();
}
ads::AdNetwork& ads() {
    return engine().ads();
}
SceneObject* objectAtScreen(Vec3 screenPosition) {
    return engine().objectAtScreen(screenPosition);
}
bool widgetTakesPressAt(Vec3 screenPosition) {
    return engine().widgetTakesPressAt(screenPosition);
}
void quit() {
    engine().quit();
}

} // namespace rt::services
