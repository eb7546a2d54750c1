// The achievements earned and not yet called out, oldest first: a fixed ring, so earning one
// allocates nothing. More than it holds at once (never, with the game's list) drops the newest.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace records {

class CalloutQueue {
public:
    void push(std::int32_t achievement) {
        if (size_ < ring_.size()) {
            ring_[(first_ + size_) % ring_.size()] = achievement;
            ++size_;
        }
    }
    bool empty() const { return size_ == 0; }
    std::int32_t pop() {
        const std::int32_t a = ring_[first_];
        first_ = (first_ + 1) % ring_.size();
        --size_;
        return a;
    }

private:
    std::array<std::int32_t, 32> ring_{};
    std::size_t first_ = 0;
    std::size_t size_ = 0;
};

} // namespace records
