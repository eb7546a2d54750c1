/*
 * Creates the ButtonController object and fills its ButtonSprite array from the switch art, slot i
 * taking asset i.
 */
#include "scenes/ButtonDispatcher.h"

#include "buttons/ButtonController.h"
#include "runtime/GameServices.h"
#include "runtime/Sprite.h"
#include "scenes/AssetNames.h"

namespace scenes {

// The loop below is bounded by the asset list, so unequal sizes would overrun the array or leave
// slots unfilled.
static_assert(assets::kSwitches.size() ==
                  std::tuple_size_v<decltype(ButtonController::ButtonSprite)>,
              "one picture per switch state");

ButtonController& addButtonController(rt::World& world) {
    auto& dispatcher = world.create("ButtonController").add<ButtonController>();
    for (std::size_t i = 0; i < assets::kSwitches.size(); ++i) {
        dispatcher.ButtonSprite[i] = rt::services::sprites().get(assets::kSwitches[i]);
    }
    return dispatcher;
}

} // namespace scenes
