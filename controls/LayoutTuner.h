// The customization panel's tools beside dragging: the control last
// touched is selected, and the panel's two sliders (LayoutSlider) set its
// size (50% to 200%) and opacity (20% to 100%), stored at once; the whole
// layout can be saved to one of three slots and loaded back from it
// (LayoutSlots). Its labels show the selection and the two values. The
// tools' group is shown only with the layout tools on (LayoutTools.h).
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/Widgets.h"

// What a slider of the tuner sets for the selected control.
enum class SliderProperty : int32_t { Size = 0, Opacity = 1 };
FL_ENUM_NAMES(SliderProperty, "Size", "Opacity");

class LayoutTuner : public fl::Behaviour {
 public:
  fl::Ref<fl::GameObject> tools;    // the sliders, labels and slot buttons
  fl::Ref<fl::Text> selectedLabel;  // the selected control's name
  fl::Ref<fl::Text> sizeLabel;      // "100%"
  fl::Ref<fl::Text> opacityLabel;
  fl::Ref<fl::GameObject> sizeKnob;  // moved along their sliders' tracks
  fl::Ref<fl::GameObject> opacityKnob;
  int32_t selected = 0;  // index of the control in keys::Controls

  void select(size_t index);
  // By the control's name ("Fire", ...); an unknown name is refused.
  void Select(std::string name);
  // Percent: 50-200 and 20-100; a value outside is brought to the nearest
  // end, with a warning.
  void SetSize(float percent);
  void SetOpacity(float percent);
  float sizePercent() const;
  float opacityPercent() const;
  void btn_SaveSlot(int32_t slot);
  void btn_LoadSlot(int32_t slot);

  void awake() override;
  void update() override;

 private:
  float setFactor(std::string_view key, float percent, float lo, float hi, const char* what);
};

// The track of one of the tuner's sliders: a touch or a drag along it sets
// the value under the finger, from the left end (lowest) to the right end.
class LayoutSlider : public fl::Behaviour {
 public:
  using Property = SliderProperty;
  fl::Ref<LayoutTuner> tuner;
  Property property = Property::Size;

  void onPointerDown(const fl::PointerEvent& event) override { setAt(event.position.x); }
  void onDrag(const fl::PointerEvent& event) override { setAt(event.position.x); }
  // Where along the track a value lies, 0 at the left end and 1 at the right.
  static float share(float value, Property property);

 private:
  void setAt(float x);
};
