// Messages handed from another thread to the main thread: any thread posts, the main thread
// handles everything posted so far, in order. The ad layer's events arrive on the network's
// worker thread; the game posts them here and acts on them when it next runs its mailbox.
//
// The messages are plain values, not closures: a closure that carries an event does not fit in a
// function object's own room and would allocate on every event.
#pragma once

#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

namespace rt {

template <class Message>
class MainThreadMailbox {
public:
    // Room for more messages than ever wait at once, so posting allocates nothing.
    explicit MainThreadMailbox(std::size_t room = 16) {
        posted_.reserve(room);
        running_.reserve(room);
    }

    // Any thread.
    void post(Message message) {
        const std::lock_guard lock(mutex_);
        posted_.push_back(std::move(message));
    }

    // Main thread. What is posted while this runs waits for the next call.
    template <class Handle>
    void run(Handle&& handle) {
        {
            const std::lock_guard lock(mutex_);
            if (posted_.empty()) {
                return;
            }
            running_.swap(posted_);
        }
        for (Message& message : running_) {
            handle(message);
        }
        running_.clear();
    }

private:
    std::mutex mutex_;
    std::vector<Message> posted_;
    std::vector<Message> running_; // main thread only
};

} // namespace rt
