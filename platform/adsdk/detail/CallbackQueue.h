// Calls waiting for the hub's clock. Each entry checks by itself whether its
// ad is still there; the queue only keeps the order: by due time, then by the
// order they were queued.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace fl::adsdk::detail {

class CallbackQueue {
 public:
  // tag groups the calls that belong to one ad's appearance on screen, so
  // that a close can deliver them first; nullptr for calls of no such group.
  void at(double due, const void* tag, std::function<void()> call);
  // Runs, in order, the calls due by now that were queued before this call
  // began; what they queue waits for the next runDue.
  void runDue(double now);
  // Runs at once, in order, every call queued under tag.
  void runTagged(const void* tag);
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    const void* tag;
    std::function<void()> call;
  };
  std::map<std::pair<double, std::uint64_t>, Entry> entries_;
  std::uint64_t nextSeq_ = 0;
};

}  // namespace fl::adsdk::detail
