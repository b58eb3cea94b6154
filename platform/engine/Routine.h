// Routines: coroutines owned by a behaviour, run on the engine's frame loop.
//
//   Routine lateStart() { co_await wait(3.0f); engine().scenes().load("MainMenu"); }
//   startRoutine("lateStart", lateStart());
//
// A routine runs at once until its first wait. It ends when it returns, when
// it is stopped by name, or when its object is deactivated, destroyed or its
// scene is left.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/engine/Coroutine.h"

namespace fl {

class Scheduler;

class Routine {
 public:
  struct promise_type {
    Scheduler* scheduler = nullptr;
    uint64_t id = 0;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle release() { return std::exchange(h_, {}); }

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

// Waits a number of seconds of scaled game time.
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits until the condition holds; tested once per frame.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits until something shared (a download, a load) says it is done().
template <class T>
struct WaitFor {
  std::shared_ptr<T> what;
  bool await_ready() const { return !what || what->done(); }
  void await_suspend(Routine::Handle h) const {
    // The condition is made here, in an ordinary function, never as a
    // temporary of the co_await expression (see waitUntil).
    std::shared_ptr<T> w = what;
    WaitUntil{[w] { return w->done(); }}.await_suspend(h);
  }
  void await_resume() const noexcept {}
};

inline WaitSeconds wait(double seconds) { return {seconds}; }

// g++ 12 destroys a lambda temporary of a co_await expression too early
// when the lambda owns something (a captured shared_ptr or string), so a
// condition captures by reference only: the routine's own locals outlive
// the wait. Use waitFor for shared things.
template <class F>
WaitUntil waitUntil(F&& condition) {
  static_assert(std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
                "waitUntil conditions capture by reference ([&]); use fl::waitFor(sharedPtr) for shared things");
  return {std::function<bool()>(std::forward<F>(condition))};
}

template <class T>
WaitFor<T> waitFor(std::shared_ptr<T> what) {
  return {std::move(what)};
}

}  // namespace fl
