#include "app/autopilot/ControlFeed.h"

#include <algorithm>

#include "platform/kits/touch/AxisFeed.h"

namespace fl::app::autopilot {

ControlFeed::Link* ControlFeed::find(std::string_view control) {
  for (Link& l : links_)
    if (l.control == control) return &l;
  return nullptr;
}

bool ControlFeed::has(std::string_view control) const {
  for (const Link& l : links_) {
    const kits::TouchButton* b = l.button.get();
    if (l.control == control && b && b->isActiveAndEnabled()) return true;
  }
  return false;
}

void ControlFeed::refresh() {
  std::vector<Link> fresh;
  for (kits::TouchButton* b : engine_.findObjectsOfType<kits::TouchButton>()) {
    if (!b->isActiveAndEnabled()) continue;
    if (std::any_of(fresh.begin(), fresh.end(), [&](const Link& l) { return l.control == b->control; })) continue;
    Link l{b->control, Ref<kits::TouchButton>(b), false};
    // A button held before keeps its state, so a refresh is no release.
    if (Link* old = find(b->control); old && old->button == l.button) l.held = old->held;
    fresh.push_back(std::move(l));
  }
  links_ = std::move(fresh);
}

void ControlFeed::apply() {
  Input& in = engine_.input();
  // A pushed axis let go goes back to what move() and look() say.
  for (const auto& pushed : pushed_)
    if (std::none_of(pushes_.begin(), pushes_.end(), [&](const auto& p) { return p.first == pushed.first; }))
      axesFed_ = false;
  // Axes are written when they change, so a quiet pilot leaves them to
  // the kit's own controls, as a finger that lets go does.
  if (!axesFed_ || !(move_ == fedMove_)) {
    in.setAxis(std::string(kits::axes::Horizontal), move_.x);
    in.setAxis(std::string(kits::axes::Vertical), move_.y);
    fedMove_ = move_;
  }
  if (!axesFed_ || !(look_ == fedLook_)) {
    in.setAxis(std::string(kits::axes::MouseX), look_.x);
    in.setAxis(std::string(kits::axes::MouseY), look_.y);
    fedLook_ = look_;
  }
  axesFed_ = true;
  for (const auto& [axis, value] : pushes_) in.setAxis(axis, value);
  // While pushed, the axis holds the push; the next change of move() or
  // look() must not be skipped as unchanged.
  if (!pushes_.empty()) axesFed_ = false;
  pushed_ = std::move(pushes_);
  pushes_.clear();
  for (Link& l : links_) {
    kits::TouchButton* b = l.button.get();
    const bool want = std::find(held_.begin(), held_.end(), l.control) != held_.end();
    if (b && b->isActiveAndEnabled()) {
      if (want != l.held) b->setHeld(want);
      if (std::find(taps_.begin(), taps_.end(), l.control) != taps_.end()) b->press();
    }
    l.held = want && b;
  }
  move_ = look_ = {};
  held_.clear();
  taps_.clear();
}

void ControlFeed::releaseAll() {
  move_ = look_ = {};
  pushes_.clear();
  held_.clear();
  taps_.clear();
  apply();
}

}  // namespace fl::app::autopilot
