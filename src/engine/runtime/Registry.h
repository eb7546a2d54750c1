// A list of live components of one kind (renderers, colliders, animations, audio sources) that
// the engine walks every frame instead of searching the whole scene. Components add themselves
// when enabled and leave when disabled; removal swaps with the last entry, so the order is not
// meaningful: whoever needs an order sorts.
#pragma once

#include <cstddef>
#include <vector>

namespace rt {

template <class T>
class Registry {
public:
    Registry() { items_.reserve(256); }
    void add(T* item, std::size_t& index) {
        if (index != kNone) {
            return;
        }
        index = items_.size();
        items_.push_back(item);
    }
    void remove(std::size_t& index) {
        if (index == kNone) {
            return;
        }
        T* last = items_.back();
        items_[index] = last;
        indexOf(last) = index;
        items_.pop_back();
        index = kNone;
    }
    const std::vector<T*>& items() const { return items_; }
    std::size_t size() const { return items_.size(); }

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

private:
    static std::size_t& indexOf(T* item) { return item->registryIndex_; }
    std::vector<T*> items_;
};

} // namespace rt
