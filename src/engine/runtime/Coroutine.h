// The coroutine types timed sequences are made of: the standard header's, or its experimental
// forerunner's where the standard library predates it (the WebAssembly toolchain's).
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace rt::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
} // namespace rt::coro
#else
#include <experimental/coroutine>
namespace rt::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace rt::coro
#endif
