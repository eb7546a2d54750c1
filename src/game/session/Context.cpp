/*
 * Finds the running engine's game context or makes it on first use, noting its address before
 * ownership moves to the engine.
 */
#include "session/Context.h"

#include "runtime/GameServices.h"

#include <memory>

namespace game {

Context& context() {
    rt::GameSlot* slot = rt::services::game();
    if (slot == nullptr) {
        auto made = std::make_unique<Context>();
        slot = made.get();
        rt::services::setGame(std::move(made));
    }
    return static_cast<Context&>(*slot);
}

} // namespace game
