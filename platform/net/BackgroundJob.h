#pragma once

// Work that must not hold up a frame (decoding a downloaded picture, parsing
// a feed), done on a thread of its own; the main thread polls done() once a
// frame, as it polls a download. A build without threads (FIRELINE_NO_THREADS,
// the browser's) does the work at once, inside start: same results, only the
// frame that starts it pays. Work that the browser does for us (a fetch) makes
// a pending() job and complete()s it from its callback.
//
// The job owns what its work captured. Dropping every reference to a running
// job lets it finish and then frees its result; nothing waits for it.

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <utility>

#ifndef FIRELINE_NO_THREADS
#include <thread>
#endif

namespace fl::net {

// Jobs started and not yet finished, in the whole process; for automation,
// which waits for quiet as it waits for downloads. Never used by a frame.
namespace background {
void began();
void ended();
std::size_t running();
// Blocks until no job runs; false when `timeoutSeconds` passed first.
bool waitIdle(double timeoutSeconds);
}  // namespace background

template <class T>
class BackgroundJob {
 public:
  bool done() const { return done_.load(std::memory_order_acquire); }
  // Valid once done(); nullptr before.
  T* result() { return done() ? &*result_ : nullptr; }

  template <class Work>
  static std::shared_ptr<BackgroundJob> start(Work work) {
    auto job = std::make_shared<BackgroundJob>();
#ifdef FIRELINE_NO_THREADS
    job->complete(work());
#else
    background::began();
    std::thread([job, work = std::move(work)]() mutable {
      job->complete(work());
      background::ended();
    }).detach();
#endif
    return job;
  }

  static std::shared_ptr<BackgroundJob> pending() { return std::make_shared<BackgroundJob>(); }
  // Once, from the thread that did the work.
  void complete(T value) {
    result_.emplace(std::move(value));
    done_.store(true, std::memory_order_release);
  }

 private:

  std::optional<T> result_;
  std::atomic<bool> done_{false};
};

}  // namespace fl::net
