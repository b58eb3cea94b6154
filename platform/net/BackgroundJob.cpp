/*
 * Keeps one process-wide count of running jobs under a mutex; each ended() must follow its
 * began(), since the count is unsigned and would wrap below zero.
 */
#include "platform/net/BackgroundJob.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace fl::net::background {
namespace {

struct Count {
  std::mutex mutex;
  std::condition_variable quiet;
  std::size_t running = 0;
};

Count& count() {
  // Never destroyed: a job may end after static destruction has begun.
  static Count* c = new Count;
  return *c;
}

}  // namespace

void began() {
  std::lock_guard lock(count().mutex);
  ++count().running;
}

void ended() {
  Count& c = count();
  std::lock_guard lock(c.mutex);
  if (--c.running == 0) c.quiet.notify_all();
}

std::size_t running() {
  std::lock_guard lock(count().mutex);
  return count().running;
}

bool waitIdle(double timeoutSeconds) {
  Count& c = count();
  std::unique_lock lock(c.mutex);
  // The predicate is tested before sleeping, so an idle process gets true at once, even with a
  // zero timeout.
  return c.quiet.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [&c] { return c.running == 0; });
}

}  // namespace fl::net::background
