/*
 * Turns touches on the two slider tracks into a stored size and opacity for the selected control,
 * and shows them back. A touch runs from LayoutSlider::setAt through SetSize or SetOpacity to
 * setFactor, which writes the store. That path leaves the labels and knobs alone: update re-reads
 * the store, so a loaded slot or a reset shows up the same way. Values are percents here but
 * factors in the store, where 1 means 100%.
 */
#include "controls/LayoutTuner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "controls/LayoutControl.h"
#include "controls/LayoutSlots.h"
#include "controls/LayoutTools.h"
#include "core/StoreKeys.h"
#include "platform/engine/ClassBuilder.h"

FL_CLASS(LayoutTuner, "LayoutTuner") {
  c.field("tools", &LayoutTuner::tools)
      .field("selectedLabel", &LayoutTuner::selectedLabel)
      .field("sizeLabel", &LayoutTuner::sizeLabel)
      .field("opacityLabel", &LayoutTuner::opacityLabel)
      .field("sizeKnob", &LayoutTuner::sizeKnob)
      .field("opacityKnob", &LayoutTuner::opacityKnob)
      .field("selected", &LayoutTuner::selected)
      .op("Select", &LayoutTuner::Select)
      .op("SetSize", &LayoutTuner::SetSize)
      .op("SetOpacity", &LayoutTuner::SetOpacity)
      .op("btn_SaveSlot", &LayoutTuner::btn_SaveSlot)
      .op("btn_LoadSlot", &LayoutTuner::btn_LoadSlot);
}

FL_CLASS(LayoutSlider, "LayoutSlider") {
  c.field("tuner", &LayoutSlider::tuner).field("property", &LayoutSlider::property);
}

namespace {

constexpr float kPercent = 100.0f;

// Clamps because selected is a public, registered field that can be set without select(): -1 gives
// the first control, 99 the last.
const keys::ControlKeys& controlAt(int32_t index) {
  return keys::Controls[static_cast<size_t>(std::clamp<int32_t>(index, 0, static_cast<int32_t>(keys::Controls.size()) - 1))];
}

// Rounds instead of truncating, so a factor that comes back from the store as 56.999996 still
// reads 57%.
std::string percentText(float percent) { return std::to_string(static_cast<int>(std::lround(percent))) + "%"; }

// The range of a slider's property, in percent.
std::pair<float, float> range(LayoutSlider::Property p) {
  return p == LayoutSlider::Property::Size
             ? std::pair{LayoutControl::kMinSize * kPercent, LayoutControl::kMaxSize * kPercent}
             : std::pair{LayoutControl::kMinOpacity * kPercent, LayoutControl::kMaxOpacity * kPercent};
}

// The knob sits on its track (the knob's parent) at the value's share.
void placeKnob(fl::GameObject* knob, float share) {
  // A knob that is unset, has no parent, or whose parent has no RectWidget stays where it is.
  if (!knob || !knob->parent()) return;
  const auto* track = knob->parent()->getComponent<fl::RectWidget>();
  if (!track) return;
  const auto r = track->rect();
  const fl::Vec3 p = knob->position();
  // Only x changes: on a track from 200 to 500, a share of 0.5 puts the knob at 350.
  knob->setPosition({r[0] + share * (r[2] - r[0]), p.y, p.z});
}

}  // namespace

// An index past the end is ignored and the earlier selection stays.
void LayoutTuner::select(size_t index) {
  if (index < keys::Controls.size()) selected = static_cast<int32_t>(index);
}

void LayoutTuner::Select(std::string name) {
  for (size_t i = 0; i < keys::Controls.size(); ++i)
    if (keys::Controls[i].name == name) return select(i);
  throw std::invalid_argument("Select: no control is named \"" + name + "\"");
}

float LayoutTuner::setFactor(std::string_view key, float percent, float lo, float hi, const char* what) {
  // NaN and the infinities become 100% rather than an end of the range; clamp cannot order a NaN.
  float kept = std::isfinite(percent) ? std::clamp(percent, lo, hi) : kPercent;
  // NaN is unequal to every number, so this test also warns about it.
  if (kept != percent) {
    char line[160];
    std::snprintf(line, sizeof line, "%s: %g%% is outside %g%% to %g%%; %g%% is used", what, percent, lo, hi, kept);
    log().warning(line);
  }
  // A size of 250 is kept as 200 and stored as 2.
  store().setFloat(key, kept / kPercent);
  return kept;
}

void LayoutTuner::SetSize(float percent) {
  setFactor(controlAt(selected).size, percent, LayoutControl::kMinSize * kPercent, LayoutControl::kMaxSize * kPercent,
            "SetSize");
}

void LayoutTuner::SetOpacity(float percent) {
  setFactor(controlAt(selected).opacity, percent, LayoutControl::kMinOpacity * kPercent,
            LayoutControl::kMaxOpacity * kPercent, "SetOpacity");
}

float LayoutTuner::sizePercent() const {
  // A missing key reads as 1, the scene's own size. The clamp covers values stored by a path other
  // than setFactor.
  const float v = engine().store().getFloat(controlAt(selected).size, 1.0f);
  return std::clamp(v, LayoutControl::kMinSize, LayoutControl::kMaxSize) * kPercent;
}

float LayoutTuner::opacityPercent() const {
  const float v = engine().store().getFloat(controlAt(selected).opacity, 1.0f);
  return std::clamp(v, LayoutControl::kMinOpacity, LayoutControl::kMaxOpacity) * kPercent;
}

void LayoutTuner::btn_SaveSlot(int32_t slot) {
  std::string why;
  if (layoutSlots::save(engine(), slot, why)) log().info("Layout saved to slot " + std::to_string(slot));
  else log().warning("Layout not saved: " + why);
}

void LayoutTuner::btn_LoadSlot(int32_t slot) {
  std::string why;
  if (layoutSlots::load(engine(), slot, why)) log().info("Layout loaded from slot " + std::to_string(slot));
  else log().warning("Layout not loaded: " + why);
}

void LayoutTuner::awake() {
  // The group is only ever switched off here; with the tools on, it keeps the state the scene gave
  // it.
  if (fl::GameObject* group = tools.get(); group && !layoutTools::enabled(settings())) group->setActive(false);
}

void LayoutTuner::update() {
  if (fl::Text* t = selectedLabel.get()) t->text = std::string(controlAt(selected).name);
  if (fl::Text* t = sizeLabel.get()) t->text = percentText(sizePercent());
  if (fl::Text* t = opacityLabel.get()) t->text = percentText(opacityPercent());
  placeKnob(sizeKnob.get(), LayoutSlider::share(sizePercent(), LayoutSlider::Property::Size));
  placeKnob(opacityKnob.get(), LayoutSlider::share(opacityPercent(), LayoutSlider::Property::Opacity));
}

// A size of 100% lies at (100 - 50) / (200 - 50), a third of the way along; an opacity of 100%
// lies at the right end.
float LayoutSlider::share(float value, Property property) {
  const auto [lo, hi] = range(property);
  return std::clamp((value - lo) / (hi - lo), 0.0f, 1.0f);
}

void LayoutSlider::setAt(float x) {
  LayoutTuner* t = tuner.get();
  const auto* track = self().getComponent<fl::RectWidget>();
  if (!t || !track) return;
  const auto r = track->rect();
  // A track without width would divide by zero, so it counts as touched at its left end.
  const float s = r[2] > r[0] ? std::clamp((x - r[0]) / (r[2] - r[0]), 0.0f, 1.0f) : 0.0f;
  // A touch halfway along gives 50 + 0.5 * 150 = 125 for size and 20 + 0.5 * 80 = 60 for opacity.
  const auto [lo, hi] = range(property);
  // Whole percents: what the label shows is what is stored.
  const float value = std::round(lo + s * (hi - lo));
  if (property == Property::Size) t->SetSize(value);
  else t->SetOpacity(value);
}
