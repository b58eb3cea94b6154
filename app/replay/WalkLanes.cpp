/*
 * Runs one callable on several threads at once and waits for them. The helpers sleep on started_;
 * a run publishes the callable, the count of helpers and a new round number under mutex_, does
 * lane 0 itself, then sleeps on finished_ until the count is back to zero.
 */
#include "app/replay/WalkLanes.h"

#include <algorithm>

#if !defined(FIRELINE_NO_THREADS) && defined(__linux__)
#include <sched.h>
#endif

namespace fl::app {

namespace {
size_t usableCores() {
#if !defined(FIRELINE_NO_THREADS) && defined(__linux__)
  // The cores this process may use (taskset, a container's share), not all the machine has.
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<size_t>(CPU_COUNT(&set));
#endif
#ifndef FIRELINE_NO_THREADS
  return std::max(1u, std::thread::hardware_concurrency());
#else
  return 1;
#endif
}
}  // namespace

WalkLanes& WalkLanes::shared() {
  static WalkLanes lanes(std::clamp<size_t>(usableCores(), 1, kMaxLanes));
  return lanes;
}

WalkLanes::WalkLanes(size_t lanes) : lanes_(std::max<size_t>(lanes, 1)) {
#ifdef FIRELINE_NO_THREADS
  lanes_ = 1;
#else
  for (size_t lane = 1; lane < lanes_; ++lane) helpers_.emplace_back([this, lane] { serve(lane); });
#endif
}

WalkLanes::~WalkLanes() {
#ifndef FIRELINE_NO_THREADS
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  started_.notify_all();
  for (std::thread& t : helpers_) t.join();
#endif
}

void WalkLanes::run(const std::function<void(size_t)>& walk) {
  std::lock_guard one(oneRun_);
  // With one lane running_ starts at 0, so the wait below returns at once.
  std::unique_lock lock(mutex_);
  walk_ = &walk;
  running_ = lanes_ - 1;
  failure_ = nullptr;
  ++round_;
  lock.unlock();
  started_.notify_all();
  // Held back until the helpers finish: they call the caller's own function object through walk_,
  // which must not go away under them.
  std::exception_ptr mine;
  try {
    walk(0);
  } catch (...) {
    mine = std::current_exception();
  }
  lock.lock();
  finished_.wait(lock, [this] { return running_ == 0; });
  walk_ = nullptr;
  if (mine) std::rethrow_exception(mine);
  if (failure_) std::rethrow_exception(failure_);
}

void WalkLanes::serve(size_t lane) {
  uint64_t seen = 0;
  std::unique_lock lock(mutex_);
  for (;;) {
    // The round number, not the wake-up, says there is work: a helper that reaches this wait after
    // the notify still sees round_ 1 against its seen 0, and a finished one does not repeat the
    // round.
    started_.wait(lock, [&] { return stopping_ || round_ != seen; });
    if (stopping_) return;
    seen = round_;
    const auto& walk = *walk_;
    lock.unlock();
    std::exception_ptr failed;
    try {
      walk(lane);
    } catch (...) {
      failed = std::current_exception();
    }
    lock.lock();
    if (failed && !failure_) failure_ = failed;
    if (--running_ == 0) finished_.notify_one();
  }
}

}  // namespace fl::app
