/*
 * Buffers input in two halves: feeding calls fill the pending half, and beginFrame turns it into
 * the state that behaviours read for one frame. pending and replacePending copy the pending half
 * out and back in, so they belong before beginFrame, which empties most of it.
 */
#include "platform/engine/Input.h"

#include <algorithm>

namespace fl {

void Input::pressKey(int code) {
  pendingDown_.insert(code);
  // A release followed by a press before the next frame leaves a held key held, with no new down.
  pendingUp_.erase(code);
}
void Input::releaseKey(int code) { pendingUp_.insert(code); }
void Input::tapKey(int code) {
  pendingDown_.insert(code);
  tapped_.insert(code);
}
void Input::setAxis(std::string name, float value) { pendingAxes_[std::move(name)] = value; }
void Input::queueDrag(Handle target, Vec2 to, int pointerId) {
  pendingDrags_.push_back({target, to, pointerId});
  pendingPointer_ = to;
}

float Input::axis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

namespace {

// Set iteration order is unspecified, so sorting is what makes equal feeds compare equal.
void ascending(const std::unordered_set<int>& codes, std::vector<int>& out) {
  out.assign(codes.begin(), codes.end());
  std::sort(out.begin(), out.end());
}

}  // namespace

void Input::pending(Feed& f) const {
  ascending(pendingDown_, f.down);
  ascending(pendingUp_, f.up);
  ascending(tapped_, f.tapped);
  f.drags = pendingDrags_;
  f.pointers = pendingPointers_;
  // An axis fed the value it holds changes nothing, and the window feeds
  // some every frame.
  size_t n = 0;
  for (const auto& [name, value] : pendingAxes_)
    if (auto held = axes_.find(name); held == axes_.end() || held->second != value) {
      // Old entries are overwritten in place to reuse their strings; n counts those filled, and
      // resize drops the rest.
      if (n == f.axes.size()) f.axes.emplace_back();
      f.axes[n].first.assign(name);
      f.axes[n++].second = value;
    }
  f.axes.resize(n);
  std::sort(f.axes.begin(), f.axes.end());
  f.pointer.reset();
  if (pendingPointer_.x != pointer_.x || pendingPointer_.y != pointer_.y) f.pointer = pendingPointer_;
}

void Input::replacePending(Feed feed) {
  pendingDown_ = {feed.down.begin(), feed.down.end()};
  pendingUp_ = {feed.up.begin(), feed.up.end()};
  tapped_ = {feed.tapped.begin(), feed.tapped.end()};
  pendingAxes_.clear();
  for (auto& [name, value] : feed.axes) pendingAxes_[std::move(name)] = value;
  // No pointer in the feed means it did not move, so the current position stands in.
  pendingPointer_ = feed.pointer.value_or(pointer_);
  pendingDrags_ = std::move(feed.drags);
  pendingPointers_ = std::move(feed.pointers);
}

void Input::beginFrame() {
  down_.clear();
  // Releases go before presses: if key 32 is tapped in two successive frames, the first tap's hold
  // ends here and the second counts as down again.
  for (int code : pendingUp_) held_.erase(code);
  pendingUp_.clear();
  for (int code : pendingDown_) {
    // Pressing a key that is already held does not make it down again.
    if (!held_.count(code)) down_.insert(code);
    held_.insert(code);
  }
  pendingDown_.clear();
  // A tap is released after the frame in which it went down.
  for (int code : tapped_) pendingUp_.insert(code);
  tapped_.clear();
  for (auto& [k, v] : pendingAxes_) axes_[k] = v;
  pendingAxes_.clear();
  pointer_ = pendingPointer_;
  drags_ = std::move(pendingDrags_);
  // A moved-from vector has unspecified contents, so it is cleared explicitly.
  pendingDrags_.clear();
  pointers_ = std::move(pendingPointers_);
  pendingPointers_.clear();
  if (!pointers_.empty()) pointer_ = pointers_.back().position;
}

}  // namespace fl
