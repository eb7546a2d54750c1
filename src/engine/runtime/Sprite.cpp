/*
 * Stores sprites under their names and turns sorting layer names into ids. The library owns the
 * sprites in a deque and indexes them by name with pointers into it; get() falls back to add() for
 * a missing name. A layer's id is its position in the back-to-front list, so ids obtained before a
 * define() may mean another layer after it.
 */
#include "runtime/Sprite.h"

#include "runtime/Log.h"

#include <algorithm>

namespace rt {

SpriteLibrary::SpriteLibrary() = default;

const Sprite& SpriteLibrary::add(Sprite sprite) {
    auto it = byName_.find(sprite.name);
    if (it != byName_.end()) {
        // Replacing keeps the address, so renderers that hold it see the new picture.
        *it->second = std::move(sprite);
        return *it->second;
    }
    sprites_.push_back(std::move(sprite));
    Sprite& s = sprites_.back();
    byName_.emplace(s.name, &s);
    return s;
}

const Sprite* SpriteLibrary::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const Sprite* SpriteLibrary::get(std::string_view name) {
    if (const Sprite* s = find(name)) {
        return s;
    }
    log("Sprite '" + std::string(name) + "' is missing; drawing a placeholder");
    // The placeholder is stored under the missing name, so the next get() finds it without
    // logging, and a later add() of that name fills in the same object.
    return &add(Sprite{.name = std::string(name)});
}

SortingLayers::SortingLayers() : names_{"Default"} {}

void SortingLayers::define(std::vector<std::string> namesBackToFront) {
    if (std::find(namesBackToFront.begin(), namesBackToFront.end(), "Default") ==
        namesBackToFront.end()) {
        // Keeps "Default" in the list, at the very back unless the caller placed it, so the
        // fallbacks in id() and name() have a layer to answer.
        namesBackToFront.insert(namesBackToFront.begin(), "Default");
    }
    names_ = std::move(namesBackToFront);
    // With "Back", "Default", "Front" this becomes 1.
    defaultId_ = id("Default");
}

int SortingLayers::id(std::string_view name) const {
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == name) {
            return static_cast<int>(i);
        }
    }
    log("Sorting layer '" + std::string(name) + "' does not exist; using Default");
    return defaultId_;
}

const std::string& SortingLayers::name(int id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= names_.size()) {
        return names_[static_cast<std::size_t>(defaultId_)];
    }
    return names_[static_cast<std::size_t>(id)];
}

std::vector<int> SpriteLibrary::spritesPerPage(std::size_t pages) const {
    std::vector<int> counts(pages, 0);
    for (const Sprite& s : sprites_) {
        // Placeholders have page -1; the sign is tested before the cast, which would make it huge.
        if (s.page >= 0 && static_cast<std::size_t>(s.page) < pages) {
            ++counts[static_cast<std::size_t>(s.page)];
        }
    }
    return counts;
}

} // namespace rt
