// Tweens: a value moved from where it is to a target over a duration of
// scaled game time, with an ease and a completion callback.
#pragma once

#include <cstdint>
#include <functional>

namespace fl {

class Scheduler;

enum class Ease { Linear, OutQuad, InOutQuad };
constexpr Ease kDefaultEase = Ease::OutQuad;
float applyEase(Ease ease, float t);

// Returned by the tween calls so the ease and completion can be chained.
class TweenBuilder {
 public:
  TweenBuilder(Scheduler& s, uint64_t id) : s_(&s), id_(id) {}
  TweenBuilder& ease(Ease e);
  TweenBuilder& onComplete(std::function<void()> f);
  uint64_t id() const { return id_; }

 private:
  Scheduler* s_;
  uint64_t id_;
};

}  // namespace fl
