#include "platform/adsdk/detail/CallbackQueue.h"

#include <vector>

namespace fl::adsdk::detail {

// Frame times add up in floating point; a call due at 0.5 s must not miss the
// frame whose clock reads 0.49999999999.
constexpr double kClockSlack = 1e-9;

void CallbackQueue::at(double due, const void* tag, std::function<void()> call) {
  entries_.emplace(std::pair{due, nextSeq_++}, Entry{tag, std::move(call)});
}

void CallbackQueue::runDue(double now) {
  const std::uint64_t boundary = nextSeq_;
  // A call may queue or run others, so the walk starts over after each one;
  // calls queued during this walk (sequence at or past boundary) are passed by.
  for (bool ran = true; ran;) {
    ran = false;
    for (auto it = entries_.begin(); it != entries_.end() && it->first.first <= now + kClockSlack; ++it) {
      if (it->first.second >= boundary) continue;
      std::function<void()> call = std::move(it->second.call);
      entries_.erase(it);
      call();
      ran = true;
      break;
    }
  }
}

void CallbackQueue::runTagged(const void* tag) {
  if (tag == nullptr) return;
  std::vector<std::function<void()>> calls;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.tag == tag) {
      calls.push_back(std::move(it->second.call));
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& call : calls) call();
}

}  // namespace fl::adsdk::detail
