// A bound call of a component operation: what a widget button's click, an animation event or a
// delayed call runs. Calling it does nothing once the component's object is gone, so bindings
// never dangle. Binding allocates nothing.
#pragma once

#include "runtime/SceneObject.h"

#include <functional>

namespace rt {

class Component;

template <class T>
struct MemberOf;
template <class C, class R>
struct MemberOf<R (C::*)()> {
    using Class = C;
};

class Callback {
public:
    Callback() = default;

    // Callback::bind<&Timer::HideTutorial>(timer)
    template <auto Method>
    static Callback bind(typename MemberOf<decltype(Method)>::Class& target) {
        using C = typename MemberOf<decltype(Method)>::Class;
        Callback cb;
        cb.target_ = &target;
        cb.guard_ = ObjectRef(&target.object());
        cb.thunk_ = [](void* t) { (static_cast<C*>(t)->*Method)(); };
        return cb;
    }

    // A free function call, for scene data that needs no component (tests, tools).
    static Callback fn(std::function<void()> f) {
        Callback cb;
        cb.function_ = std::move(f);
        return cb;
    }

    explicit operator bool() const { return thunk_ != nullptr || function_ != nullptr; }
    // True when the call would still reach its target.
    bool alive() const { return function_ ? true : (thunk_ != nullptr && guard_.get() != nullptr); }
    bool targets(const SceneObject* object) const { return guard_.get() == object && object; }

    void operator()() const {
        if (function_) {
            function_();
        } else if (thunk_ && guard_.get()) {
            thunk_(target_);
        }
    }

private:
    void* target_ = nullptr;
    ObjectRef guard_;
    void (*thunk_)(void*) = nullptr;
    std::function<void()> function_;
};

} // namespace rt
