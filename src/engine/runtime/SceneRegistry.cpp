/*
 * Maps scene names to builders and opens a scene in two steps: request() records a known name,
 * then enterRequested() makes it current and hands back its builder.
 */
#include "runtime/SceneRegistry.h"

#include "runtime/Log.h"

namespace rt {

void SceneRegistry::add(std::string name, SceneBuilder build) {
    builders_[std::move(name)] = std::move(build);
}

bool SceneRegistry::has(std::string_view name) const {
    return builders_.find(name) != builders_.end();
}

bool SceneRegistry::request(std::string_view name) {
    if (!has(name)) {
        log("Scene '" + std::string(name) + "' is not registered");
        return false;
    }
    requestedName_ = name;
    requested_ = true;
    return true;
}

// Needs an earlier request() that returned true, since the lookup is dereferenced unchecked.
const SceneBuilder& SceneRegistry::enterRequested() {
    current_ = requestedName_;
    return builders_.find(current_)->second;
}

} // namespace rt
