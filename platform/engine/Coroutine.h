// The one place that includes the coroutine header, so that a toolchain
// that only has the experimental header needs a change here alone.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace fl::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace fl::coro
#else
#include <experimental/coroutine>
namespace fl::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace fl::coro
#endif
