// Work handed from another thread to the main thread: any thread posts, the main thread runs
// everything posted so far, in order. The ad layer's events arrive on the network's worker
// thread; the game posts them here and acts on them when it next runs its mailbox.
#pragma once

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace rt {

class MainThreadMailbox {
public:
    // Any thread.
    void post(std::function<void()> work) {
        const std::lock_guard lock(mutex_);
        posted_.push_back(std::move(work));
    }

    // Main thread. Work posted while this runs waits for the next call.
    void run() {
        {
            const std::lock_guard lock(mutex_);
            if (posted_.empty()) {
                return;
            }
            running_.swap(posted_);
        }
        for (auto& work : running_) {
            work();
        }
        running_.clear();
    }

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> posted_;
    std::vector<std::function<void()>> running_; // main thread only
};

} // namespace rt
