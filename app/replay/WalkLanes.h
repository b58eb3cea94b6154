// A few threads that take lanes of one walk with the caller's thread, for
// the state check: it is bound by fetching objects scattered in memory, and
// several cores fetch more at once than one. The walk only reads, between
// frames, while the frame loop waits for it. One lane in a build without
// threads (FIRELINE_NO_THREADS).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

#ifndef FIRELINE_NO_THREADS
#include <thread>
#endif

namespace fl::app {

class WalkLanes {
 public:
  // One lane for each core the process may run on, at most kMaxLanes.
  static WalkLanes& shared();
  static constexpr size_t kMaxLanes = 4;

  explicit WalkLanes(size_t lanes);
  ~WalkLanes();
  WalkLanes(const WalkLanes&) = delete;
  WalkLanes& operator=(const WalkLanes&) = delete;

  size_t lanes() const { return lanes_; }
  // walk(lane) for every lane at once, lane 0 on the calling thread;
  // returns when all are done. An exception is caught in its lane and the
  // first rethrown here.
  void run(const std::function<void(size_t lane)>& walk);

 private:
  void serve(size_t lane);

  size_t lanes_;
  std::mutex oneRun_;  // a run at a time, whoever calls
  std::mutex mutex_;
  std::condition_variable started_, finished_;
  const std::function<void(size_t)>* walk_ = nullptr;
  uint64_t round_ = 0;
  size_t running_ = 0;
  std::exception_ptr failure_;
  bool stopping_ = false;
#ifndef FIRELINE_NO_THREADS
  std::vector<std::thread> helpers_;
#endif
};

}  // namespace fl::app
