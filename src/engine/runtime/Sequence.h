// Timed sequences: C++20 coroutines that run across frames.
//
//   rt::Sequence Blink(Flag& f) {
//       f.on();
//       co_await rt::wait(0.5);      // resumes on the first frame 0.5 s of game time later
//       f.off();
//       co_await rt::nextFrame();    // resumes on the next frame
//   }
//   startSequence(Blink(flag));
//
// Calling a sequence function runs it at once, inside the caller, up to its first wait; hand it
// to Component::startSequence so that it belongs to a component and resumes between frames. It
// ends when it returns or when the component's object is deleted (it then never resumes, and its
// frame is freed after that frame). A sequence keeps running while its object is inactive or its
// component disabled. Sequences are resumed in the order they were started.
//
// The coroutine frame is the one heap allocation a sequence makes; resuming allocates nothing.
#pragma once

#include "runtime/Coroutine.h"

#include <cstdint>
#include <exception>
#include <utility>

namespace rt {

class Sequence {
public:
    struct promise_type {
        // A wait is due once both hold: the frame counter passed `frame` and game time reached
        // `until`. A one-frame wait leaves `until` at the time it began.
        std::uint64_t frame = 0;
        double until = 0.0;

        Sequence get_return_object() {
            return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_never initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Sequence() = default;
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Sequence() { reset(); }

    bool done() const { return !handle_ || handle_.done(); }
    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Sequence(Handle h) : handle_(h) {}
    void reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

// The clock the waits read; the engine keeps it current.
struct SequenceClock {
    std::uint64_t frame = 0;
    double time = 0.0;
};
SequenceClock& sequenceClock();

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        auto& clock = sequenceClock();
        h.promise().frame = clock.frame;
        h.promise().until = clock.time + seconds;
    }
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(double seconds) {
    return WaitSeconds{seconds};
}
inline WaitSeconds nextFrame() {
    return WaitSeconds{0.0};
}

} // namespace rt
