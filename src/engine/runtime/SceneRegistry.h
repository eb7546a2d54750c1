// The scenes a game can open, by name, and which one is open or asked for. The World keeps one:
// it asks the registry which scene to build and builds it (World::openScene).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace rt {

class World;

using SceneBuilder = std::function<void(World&)>;

class SceneRegistry {
public:
    void add(std::string name, SceneBuilder build);
    bool has(std::string_view name) const;

    // Asks for a scene to open; an unknown name is logged and changes nothing (false).
    bool request(std::string_view name);
    bool requested() const { return requested_; }
    // The request is being served: a scene asked for from now on waits for the next change.
    void clearRequest() { requested_ = false; }
    // The scene last asked for becomes the open one; its builder.
    const SceneBuilder& enterRequested();
    const std::string& current() const { return current_; }

private:
    std::map<std::string, SceneBuilder, std::less<>> builders_;
    std::string current_;
    std::string requestedName_;
    bool requested_ = false;
};

} // namespace rt
